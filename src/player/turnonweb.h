#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace game {

// On a grabbable body: what shows on it while the web or the rope holds it.
class turnonweb : public engine::Component {
public:
    engine::Ref<engine::SceneObject> webModel;
    engine::Ref<engine::SceneObject> ropeModel;

    static void registerType();
};

} // namespace game
