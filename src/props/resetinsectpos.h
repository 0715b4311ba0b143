#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace game {

// A trigger zone that puts whatever enters it by a collider tagged "stomach" back at `newPos`.
class resetinsectpos : public engine::Component {
public:
    engine::Ref<engine::SceneObject> newPos;

    void onTriggerEnter(engine::SceneObject& other) override;

    static void registerType();
};

} // namespace game
