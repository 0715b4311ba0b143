#pragma once

#include "engine/FrameStage.h"
#include "engine/services/MainThreadQueue.h"

namespace engine::services {

// The world's main-thread queue, pumped once a frame after the frame ticks.
class MainThreadStage : public FrameStage, public MainThreadQueue {
public:
    StageSlot slot() const override { return StageSlot::MainThread; }
    void run(Host&) override { runPending(); }
};

} // namespace engine::services
