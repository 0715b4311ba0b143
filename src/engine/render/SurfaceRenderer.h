#pragma once

#include "engine/Component.h"
#include "engine/render/Material.h"

namespace engine {

// What every drawn surface has: its material and the switch of its outline highlight.
class SurfaceRenderer : public Component {
public:
    Material material;
    bool outline = false;

    /// Shows or hides the outline highlight around the surface.
    void setOutline(bool shown) { outline = shown; }
};

} // namespace engine
