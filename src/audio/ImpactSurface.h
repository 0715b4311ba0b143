#pragma once

#include "engine/Component.h"

#include <cstdint>

namespace game {

// What a struck object is made of, as far as its impact sound goes; each value is an index into
// the sound manager's impact clips.
enum class SurfaceKind : std::int32_t {
    body = 0,
    wood = 1,
    metal = 2,
    glass = 3,
    wall = 4,
};

// The surface of this object and of its children without one of their own.
class ImpactSurface : public engine::Component {
public:
    SurfaceKind surface = SurfaceKind::wood;

    static void registerType();
};

} // namespace game
