#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace game {

// Lights `glow` just after each activation of its object.
class onglow : public engine::Component {
public:
    engine::Ref<engine::SceneObject> glow;

    void onActivated() override { invoke("glowon", 0.001f); }

    /// Activates `glow`.
    void glowon();

    static void registerType();
};

} // namespace game
