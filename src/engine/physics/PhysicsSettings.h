#pragma once

#include "engine/Component.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class TypeRegistry;

// The physics settings a scene brings: gravity and the pairs of layers that never touch (every
// other pair of the 32 layers does). Applied when it becomes active; they stay until changed.
class PhysicsSettings : public Component {
public:
    /// Registers the type and its fields for the data files.
    static void registerType(TypeRegistry& registry);

    void onActivated() override;

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    /// Pairs of layers, each [a, b], kept apart.
    std::vector<std::vector<int>> separateLayers;
};

} // namespace engine
