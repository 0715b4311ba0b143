#pragma once

#include "engine/FrameStage.h"
#include "engine/Ref.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {

class Button;

// Turns the primary pointer into button clicks. A click needs the press and the release on the
// same button. Where buttons overlap, the one on top takes the pointer even when it is not
// interactable, since it covers the one below on screen. It runs as an input stage, at the start
// of each frame; the world hands its raycasts to components.
class UiEvents : public FrameStage, public UiRaycaster {
public:
    explicit UiEvents(World& world) : UiRaycaster(world) {}

    StageSlot slot() const override { return StageSlot::Input; }
    void run(Host&) override { processFrame(); }

    /// Clicks the button the primary pointer was pressed on, if it was released over it this frame.
    void processFrame();

private:
    Ref<Button> pressed_;
};

} // namespace engine
