#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <glm/glm.hpp>

namespace game {

// The weapon the player aims and fires. For now it carries what the level flow needs of it: the
// game-over flag the level end sets, and the moment it starts to accept input.
class PlayerController : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Pointer;
    engine::Ref<engine::SceneObject> Punchpos;
    engine::Ref<engine::SceneObject> Pivot;
    glm::vec3 dirtpos{0.0f};
    float PunchSpeed = 0.0f;
    float maxlengthofPunch = 0.0f;
    bool IsScalingUp = true;
    bool IsGameOver = false;

    void onFirstFrame() override;
    /// Accepts input from now on.
    void StartGame();
    /// Whether input is accepted.
    bool acceptsInput() const { return started_ && !IsGameOver; }

    static void registerType();

private:
    bool started_ = false;
};

} // namespace game
