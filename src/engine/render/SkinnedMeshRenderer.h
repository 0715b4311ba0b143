#pragma once

#include "engine/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/SurfaceRenderer.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Pose;
class SceneObject;

// Draws a mesh that follows bones: each vertex moves with the bone of its bone index, after the
// blend shapes are mixed in by their weights (0 to 100). A missing bone leaves its vertices where
// the renderer's own object puts them.
class SkinnedMeshRenderer : public SurfaceRenderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Ref<SceneObject>> bones;
    std::vector<float> blendShapeWeights;

    /// The weight of blend shape `index`, 0 when never set.
    float blendShapeWeight(int index) const;
    /// Sets the weight of blend shape `index`; an index the mesh does not have is ignored.
    void setBlendShapeWeight(int index, float weight);
    /// Where a pose is placed for skinning: its world matrix, or where drawing shows it.
    using Placement = std::function<glm::mat4(const Pose&)>;
    /// Writes the world positions and normals of the mesh's vertices as the bones now stand, or as
    /// `placed` places them.
    void skin(std::vector<glm::vec3>& positions, std::vector<glm::vec3>& normals,
              const Placement& placed = {}) const;

private:
    mutable std::vector<glm::mat4> skinning_; // kept between calls, so that skinning allocates once
};

} // namespace engine
