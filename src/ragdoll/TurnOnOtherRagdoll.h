#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace game {

// The object a ragdoll body reveals when it is knocked out.
class TurnOnOtherRagdoll : public engine::Component {
public:
    engine::Ref<engine::SceneObject> AnotherRagdoll;

    static void registerType();
};

} // namespace game
