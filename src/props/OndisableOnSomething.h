#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace game {

// Shows `OnSomething` each time its own object is switched off.
class OndisableOnSomething : public engine::Component {
public:
    engine::Ref<engine::SceneObject> OnSomething;

    void onDeactivated() override;

    static void registerType();
};

} // namespace game
