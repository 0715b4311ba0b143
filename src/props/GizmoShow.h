#pragma once

#include "engine/Component.h"

namespace game {

// Marks an object for the level designer's view; it does nothing while the game runs.
class GizmoShow : public engine::Component {
public:
    static void registerType();
};

} // namespace game
