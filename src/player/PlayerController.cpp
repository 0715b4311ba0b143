#include "player/PlayerController.h"

#include "engine/TypeRegistry.h"

namespace game {

void PlayerController::onFirstFrame() { invoke("StartGame", 0.5f); }

void PlayerController::StartGame() { started_ = true; }

void PlayerController::registerType() {
    engine::TypeRegistry::instance()
        .add<PlayerController>("PlayerController")
        .ENGINE_FIELD(Pointer)
        .ENGINE_FIELD(Punchpos)
        .ENGINE_FIELD(Pivot)
        .ENGINE_FIELD(PunchSpeed)
        .ENGINE_FIELD(maxlengthofPunch)
        .ENGINE_FIELD(IsScalingUp)
        .ENGINE_FIELD(IsGameOver)
        .method("StartGame", &PlayerController::StartGame);
}

} // namespace game
