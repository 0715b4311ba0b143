#pragma once

namespace engine {
class SceneObject;
}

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

private:
    static void freeCharacter(CollisionDetector& striker, characterscript& character);
    static void pushAndLayBones(CollisionDetector& striker, characterscript& character);
    static void greyOut(CollisionDetector& striker, characterscript& character);
};

} // namespace game
