#pragma once

#include "engine/Component.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {
class Mesh;
} // namespace engine

namespace game {

// Dents its object's mesh where projectiles tagged "bullets" hit it: every contact point pushes
// the vertices near it along the contact normal, with a linear falloff to zero at the radius,
// and the mesh is written back once per contact. The normal is added in the mesh's own axes as
// the contact reports it, without turning it into them.
class meshdeform : public engine::Component {
public:
    float deformationRadius = 0.5f;
    float deformationStrength = 0.3f;
    engine::Mesh* deformingMesh = nullptr;
    std::vector<glm::vec3> displacedVertices;

    void onFirstFrame() override;
    void onContactBegin(const engine::Contact& contact) override;

    /// Dents the working copy at `point` (object-local) along `normal`.
    void ApplyDeformation(glm::vec3 point, glm::vec3 normal);

    static void registerType();
};

} // namespace game
