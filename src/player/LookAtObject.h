#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace game {

// Turns its object to face ToLookAtObject every frame, while there is one: the drag modes' arm.
class LookAtObject : public engine::Component {
public:
    engine::Ref<engine::SceneObject> ToLookAtObject;

    void onFrameTick() override;

    static void registerType();
};

} // namespace game
