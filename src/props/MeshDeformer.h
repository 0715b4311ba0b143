#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {
class Mesh;
class MeshFilter;
} // namespace engine

namespace game {

// Dents its object's mesh where anything hits it, along the contact normal (added in the mesh's
// own axes, unturned), writing the mesh back and recalculating its normals and bounds after each
// contact point. Without a mesh filter it ignores contacts.
class MeshDeformer : public engine::Component {
public:
    float impactRadius = 0.3f;
    float deformationStrength = 0.15f;
    engine::Ref<engine::MeshFilter> meshFilter;
    engine::Mesh* mesh = nullptr;
    std::vector<glm::vec3> modifiedVertices;

    void onFirstFrame() override;
    void onContactBegin(const engine::Contact& contact) override;

    /// Dents the mesh at `hitPoint` (world space) along `hitNormal`, and writes it back.
    void DeformMesh(glm::vec3 hitPoint, glm::vec3 hitNormal);

    static void registerType();
};

} // namespace game
