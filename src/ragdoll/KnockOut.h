#pragma once

#include "engine/Ref.h"

#include <vector>

namespace engine {
class SceneObject;
class RigidBody;
struct Material;
} // namespace engine

namespace game {

class CollisionDetector;
class characterscript;

// What a hit that kills does. A character hit on the head goes limp, is pushed, turns grey and
// leaves the level's character list; a ragdoll body drops its standing capsule, turns physical and
// is pushed. Both raise the stored kill counter, and neither remembers it ran: a second hit repeats
// it (only the list, which no longer holds the character, stays as it is).
class KnockOut {
public:
    /// Knocks out the character that `head` belongs to, as the striker `striker` hit it.
    static void character(CollisionDetector& striker, engine::SceneObject& head);
    /// Knocks out the ragdoll body `body`, which the striker hit.
    static void ragdollBody(CollisionDetector& striker, engine::SceneObject& body);

    /// The impulses along the world's forward and up axes that push a knocked-out character's bones.
    struct Push {
        float forward = 0.0f;
        float up = 0.0f;
    };
    /// Knocks out `character`, let go by a drag, pushing `bodies` and greying its skins with `grey`.
    /// The drag stopped its animation already.
    static void dropped(characterscript& character, const std::vector<engine::Ref<engine::RigidBody>>& bodies,
                        Push push, const engine::Material& grey);

private:
    // What an object dropped from the hands gets to fall with: a hit gives it a box; a drop gives an
    // animated one a sphere (and stops it), any other a box.
    enum class HeldObjectCollider { box, byAnimation };

    static void freeCharacter(characterscript& character, HeldObjectCollider heldCollider);
    static void takeDown(characterscript& character,
                         const std::vector<engine::Ref<engine::RigidBody>>& bodies, Push push,
                         const engine::Material& grey);
    static void greyOut(const engine::Material& grey, characterscript& character);
};

} // namespace game
