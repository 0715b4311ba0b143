#pragma once

#include "desktop/MeshLibrary.h"
#include "engine/render/Mesh.h"

#include <glm/glm.hpp>
#include <string>

namespace desktop::internal {

// What each drawn copy of a mesh brings to an instanced draw: where it stands and its colour.
struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
};

// Attribute slots shared by every surface shader: position and normal per vertex, the model
// matrix (four columns) and the colour per instance.
enum MeshAttribute : unsigned {
    positionSlot = 0,
    normalSlot = 1,
    modelSlot = 2,
    colorSlot = 6,
    shadeSlot = 7
};

/// A surface vertex shader: the GLSL header and the attributes above, then `body`.
std::string surfaceVertexShader(const char* body);

// A mesh's vertex array and buffers on the GPU, with its local bounds for culling and fitting.
struct GpuMesh {
    unsigned vertexArray = 0, vertices = 0, indices = 0;
    int indexCount = 0;
    engine::Bounds bounds;

    /// Fills the buffers from `data` (usage: a GL buffer usage), creating them on first use.
    void fill(const MeshData& data, unsigned usage);
    /// Points the instance attributes of this mesh's vertex array at `firstInstance` of `instanceBuffer`.
    void bindInstances(unsigned instanceBuffer, int firstInstance) const;
    /// Deletes the buffers.
    void release();
};

} // namespace desktop::internal
