#pragma once

#include "engine/Component.h"

namespace game {

// A short-lived effect: 0.2 s after each activation its object switches itself off again.
class gameobjectoff : public engine::Component {
public:
    void onActivated() override { invoke("particles", 0.2f); }

    /// Deactivates its own object.
    void particles();

    static void registerType();
};

} // namespace game
