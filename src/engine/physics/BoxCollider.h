#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box collider centred on `center`.
class BoxCollider : public Collider {
public:
    /// Registers the type and its fields for the data files.
    static void registerType(TypeRegistry& registry);

    /// Full edge lengths in local units.
    glm::vec3 size() const { return size_; }
    void setSize(const glm::vec3& size);
    ColliderShape shape() const override;

private:
    glm::vec3 size_{1.0f};
};

} // namespace engine
