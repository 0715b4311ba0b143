#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Mesh.h"

#include <glm/glm.hpp>
#include <memory>

namespace engine {
class MeshCollider;
class MeshFilter;
} // namespace engine

namespace game {

// A prop that demomeshdeformer strikers dent: on its first frame it swaps its mesh for a private
// dynamic copy, which dents then change in place (normals and bounds left as they were). With
// `_updateMeshCollider` its mesh collider is rebuilt on the dented shape after every dent.
class deformablemesh : public engine::Component {
public:
    bool _updateMeshCollider = false;
    engine::Ref<engine::MeshCollider> _meshCollider;
    engine::Ref<engine::MeshFilter> _meshFilter;
    std::shared_ptr<engine::Mesh> _mesh;

    void onFirstFrame() override;

    /// Makes the private copy of the filter's mesh; logs "Mesh not readable!" and keeps none when
    /// the mesh cannot be read.
    void PrepareMesh();
    /// Dents at `position` (world) toward `direction` (world axes) by `amount`, fading out at
    /// `radius` (both in object-local units).
    void Deform(glm::vec3 position, glm::vec3 direction, float amount, float radius);

    static void registerType();
};

} // namespace game
