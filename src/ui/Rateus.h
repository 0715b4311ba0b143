#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <vector>

namespace game {

// The rating prompt: five star buttons. An answer lights its stars, is reported and remembered
// (the prompt never shows again), opens the review pop-up for four or five stars, and a second
// later moves on to the next level in place of the win panel's own step.
class Rateus : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> start; // the star images, first star first
    engine::Ref<engine::SceneObject> rateuspop;
    engine::Ref<engine::SceneObject> hand;

    void onActivated() override;

    /// The star button of `stars`, 1 to 5; other values do nothing.
    void Rateusbtn(int stars);
    /// Hides the prompt and loads the next level.
    void wait();

    static void registerType();
};

} // namespace game
