#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class RigidBody;
} // namespace engine

namespace game {

// A horse that a hit sends off: the horse bolts forward, `rb` falls free and the rider `player`
// moves under `level`, so that it no longer rides along.
class clearchild : public engine::Component {
public:
    engine::Ref<engine::SceneObject> player;
    engine::Ref<engine::SceneObject> level;
    engine::Ref<engine::RigidBody> rb;

    static constexpr float horsePush = 30.0f;

    /// The horse's body takes an impulse of 30 forward, then `rb` falls free and the rider changes parent.
    void releaseHorse();

    static void registerType();
};

} // namespace game
