#pragma once

#include "engine/Component.h"

namespace game {

// Ends the mark it sits on 3.3 s after each activation.
class destroyDecal : public engine::Component {
public:
    /// How long a decal stays, in game seconds.
    static constexpr float lifetime = 3.3f;

    void onActivated() override { invoke("desDecal", lifetime); }

    /// Destroys its own object.
    void desDecal();

    static void registerType();
};

} // namespace game
