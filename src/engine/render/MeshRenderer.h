#pragma once

#include "engine/render/SurfaceRenderer.h"

#include <string>

namespace engine {

// Draws its object's mesh at its object's pose: the mesh of the object's MeshFilter, or without
// one the generated mesh named by `mesh` ("box", "plane", "sphere", "capsule", "cylinder").
class MeshRenderer : public SurfaceRenderer {
public:
    std::string mesh = "box";
};

} // namespace engine
