#pragma once

#include "engine/Component.h"
#include "props/AutoRotaterData.h"

#include <vector>

namespace game {

// Spins each of its objects by a fixed number of degrees every frame (per frame, not per second,
// so the spin is faster at a higher frame rate).
class AutoRotater : public engine::Component {
public:
    std::vector<AutoRotaterData> RotateObjcets;

    void onFrameTick() override;

    static void registerType();
};

} // namespace game
