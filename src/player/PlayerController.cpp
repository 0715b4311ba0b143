#include "player/PlayerController.h"

#include "engine/TypeRegistry.h"

namespace game {

void PlayerController::onFirstFrame() { invoke("StartGame", 0.5f); }

void PlayerController::StartGame() { started_ = true; }

void PlayerController::registerType() {
    engine::TypeRegistry::instance()
        .add<PlayerController>("PlayerController")
        .field("Pointer", &PlayerController::Pointer)
        .field("Punchpos", &PlayerController::Punchpos)
        .field("Pivot", &PlayerController::Pivot)
        .field("PunchSpeed", &PlayerController::PunchSpeed)
        .field("maxlengthofPunch", &PlayerController::maxlengthofPunch)
        .field("IsScalingUp", &PlayerController::IsScalingUp)
        .field("IsGameOver", &PlayerController::IsGameOver)
        .method("StartGame", &PlayerController::StartGame);
}

} // namespace game
