#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace game {

// A three-step hint on where to hit: whatever the panel shows first (the leg), hidden while the
// finger is down, the stomach after the first release, the head after the second, then nothing.
//
//   onFrameTick  hides the hints on a press and shows the next on a release.
class onboarding : public engine::Component {
public:
    engine::Ref<engine::SceneObject> leg;
    engine::Ref<engine::SceneObject> stomach;
    engine::Ref<engine::SceneObject> head;
    int count = 0;

    void onFrameTick() override;

    static void registerType();
};

} // namespace game
