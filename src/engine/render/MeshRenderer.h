#pragma once

#include "engine/Component.h"
#include "engine/render/Material.h"

#include <string>

namespace engine {

// Draws a generated mesh ("box", "plane", "sphere", "capsule") at its object's pose.
class MeshRenderer : public Component {
public:
    std::string mesh = "box";
    Material material;
};

} // namespace engine
