#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <glm/glm.hpp>

namespace engine {
class RigidBody;
} // namespace engine

namespace game {

// A projectile made from a weapon's template: it flies at the velocity the thrower gives it and
// leaves its contacts to the hit resolution on the same object. A cannon ball flies straight for
// half a second (its body has gravity off) and then falls.
//
//   onCreated     looks up its rigid body;
//   onFirstFrame  a cannon ball schedules "rbactive" in 0.5 s.
class Bullet : public engine::Component {
public:
    static constexpr float cannonStraightSeconds = 0.5f;

    engine::Ref<engine::RigidBody> _rb;
    engine::Ref<engine::SceneObject> _trail;
    bool isCannon = false;

    void onCreated() override;
    void onFirstFrame() override;

    /// Sets the projectile's velocity, in world units per second.
    void Init(const glm::vec3& vel);
    /// Lets gravity pull the projectile.
    void rbactive();

    static void registerType();
};

} // namespace game
