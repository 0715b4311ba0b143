/*
 * Drives the game scene for weapon tests: one root weapon is left active, touches are fed in by
 * hand, and sounds, projectiles and positions are read back from the world. A test calls start
 * before anything that uses the weapon, because only start sets the pointer the header's accessors
 * dereference. The lookups scan the scene's roots afresh on each call, so their results follow
 * what the game has spawned or removed.
 */
#include "support/WeaponFixture.h"

#include "app/AutoPlayer.h"
#include "engine/Audio.h"
#include "engine/render/Camera.h"
#include "ragdoll/characterscript.h"

namespace testing_support {
void WeaponFixture::start(std::string_view weapon) {
    game.startGameScene();
    for (std::string_view name :
         {"Guns", "Cannon", "Bow", "Slingshot", "Shuriken", "Knife", "Web Shooter", "Rope"})
        root(name)->setActive(name == weapon);
    weapon_ = root(weapon);
    game.test().stepSeconds(0.6f);
}

void WeaponFixture::tap(glm::vec2 point, int heldFrames) {
    TestWorld& test = game.test();
    test.touch({{0, point, engine::TouchPhase::Began}});
    for (int frame = 0; frame < heldFrames; ++frame)
        test.touch({{0, point, engine::TouchPhase::Stationary}});
    test.touch({{0, point, engine::TouchPhase::Ended}});
    // Empties the touch list, so later frames do not run with the Ended touch still in it.
    world().input().setTouches({});
}

std::vector<std::string> WeaponFixture::oneShotsPlayed() {
    std::vector<std::string> clips;
    for (const engine::Audio::Play& play : world().audio().plays())
        if (!play.start.loop)
            clips.push_back(play.start.clip);
    return clips;
}

std::vector<game::Bullet*> WeaponFixture::projectiles() {
    std::vector<game::Bullet*> found;
    world().forEachRoot([&](engine::SceneObject* object) {
        // An object already marked for destruction can still be among the roots, so it is left
        // out.
        if (auto* bullet = object->find<game::Bullet>(); bullet && !object->destroyPending())
            found.push_back(bullet);
    });
    return found;
}

glm::vec2 WeaponFixture::headOnScreen() {
    game.waitForCharacterList();
    glm::vec3 head = *app::AutoPlayer::headCentre(game.levelManager().RagDollsData->front()->object());
    return glm::vec2(engine::Camera::main(world())->worldToScreenPoint(head));
}

engine::SceneObject* WeaponFixture::root(std::string_view name) {
    engine::SceneObject* found = nullptr;
    world().forEachRoot([&](engine::SceneObject* object) {
        if (!found && object->name == name)
            found = object;
    });
    return found;
}

} // namespace testing_support
