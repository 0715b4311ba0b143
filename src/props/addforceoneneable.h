#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class RigidBody;
} // namespace engine

namespace game {

// Kicks `rb` up and forward each time its object is activated.
class addforceoneneable : public engine::Component {
public:
    engine::Ref<engine::RigidBody> rb;

    static constexpr float kick = 50.0f;

    void onActivated() override;

    static void registerType();
};

} // namespace game
