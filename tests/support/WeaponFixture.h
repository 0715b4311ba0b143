#pragma once

#include "engine/Host.h"
#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "game_core/StoredKeys.h"
#include "game_flow/GamePlayManager.h"
#include "player/Bullet.h"
#include "player/GunSprint.h"
#include "player/PlayerController.h"
#include "support/GameWorld.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// The game scene with one weapon object active and accepting input, and helpers to touch the
// screen and count what the weapon launched.
class WeaponFixture {
public:
    static constexpr glm::vec2 playPoint{540.0f, 1100.0f};

    GameWorld game;

    /// Starts the game scene with `weapon` the only active weapon object, past its first 0.5 s.
    void start(std::string_view weapon = "Guns");
    engine::Host& world() { return game.world(); }
    engine::SceneObject& weaponObject() { return *weapon_; }
    game::PlayerController& controller() { return *weapon_->find<game::PlayerController>(); }
    game::GunSprint& thrower() { return *weapon_->find<game::GunSprint>(); }
    void selectSkin(int skin) { world().store().write(game::keys::SelectedSkin.name, skin); }

    /// Presses at `point`, holds for `heldFrames` frames, releases.
    void tap(glm::vec2 point = playPoint, int heldFrames = 0);
    /// The one-shot clips played since keepPlays, oldest first: the level's music left out.
    std::vector<std::string> oneShotsPlayed();
    /// The live projectiles.
    std::vector<game::Bullet*> projectiles();
    /// Where the head of the level's first character appears on the screen.
    glm::vec2 headOnScreen();
    /// The first root, active or not, called `name`.
    engine::SceneObject* root(std::string_view name);

private:
    engine::SceneObject* weapon_ = nullptr;
};

} // namespace testing_support
