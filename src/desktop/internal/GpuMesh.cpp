/*
 * Puts mesh data into GPU buffers and describes to GL how surface shaders read it. fill uploads
 * the geometry and records the per-vertex attributes, bindInstances adds the per-instance ones
 * before a draw, and the shader header built here declares the same slots in GLSL. The slot
 * numbers of MeshAttribute and that header must change together.
 */
#include "desktop/internal/GpuMesh.h"

#include <cstddef>

#include "desktop/internal/GlFunctions.h"

namespace desktop::internal {
namespace {

// The bounds are a centre and half extents: x from -1 to 3 gives centre 1 and half extent 2. An
// empty mesh gets default bounds, as front() needs a vertex.
engine::Bounds boundsOf(const MeshData& data) {
    if (data.vertices.empty())
        return {};
    glm::vec3 low = data.vertices.front().position, high = low;
    for (const MeshVertex& vertex : data.vertices) {
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
    }
    return {(low + high) * 0.5f, (high - low) * 0.5f};
}

} // namespace

// The body must not bring its own version line. The model matrix fills locations 2 to 5, one per
// column, which is why the colour sits at 6. A scale of (2, 1, 1) has cofactors (1, 2, 2), twice
// the true normal scale (0.5, 1, 1); a mirror of (-1, 1, 1) has (1, -1, -1), which the sign turns
// to (-1, 1, 1). A model flattened to zero volume gives a zero normal, which must not be
// normalised.
std::string surfaceVertexShader(const char* body) {
    return std::string("#version 330 core\n"
                       "layout(location = 0) in vec3 position;\n"
                       "layout(location = 1) in vec3 normal;\n"
                       "layout(location = 2) in mat4 model;\n"
                       "layout(location = 6) in vec4 color;\n"
                       "layout(location = 7) in vec3 shade;\n"
                       // The normal matrix up to scale (the cofactors of the model matrix, turned
                       // with its determinant's sign): the callers normalise, and a per-vertex
                       // inverse costs a software renderer dearly.
                       "vec3 normalToWorld(vec3 n) {\n"
                       "    mat3 m = mat3(model);\n"
                       "    mat3 cofactors = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));\n"
                       "    return cofactors * n * sign(dot(m[0], cofactors[0]));\n"
                       "}\n") +
           body;
}

void GpuMesh::fill(const MeshData& data, unsigned usage) {
    // A zero vertex array means nothing has been created yet; later fills reuse the same names and
    // replace the contents.
    if (!vertexArray) {
        glGenVertexArrays(1, &vertexArray);
        glGenBuffers(1, &vertices);
        glGenBuffers(1, &indices);
    }
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), usage);
    // The vertex array itself remembers the index buffer, so this binding has to happen while it
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 usage);
    glEnableVertexAttribArray(positionSlot);
    glVertexAttribPointer(positionSlot, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(normalSlot);
    glVertexAttribPointer(normalSlot, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(shadeSlot);
    glVertexAttribPointer(shadeSlot, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, shade)));
    indexCount = static_cast<int>(data.indices.size());
    bounds = boundsOf(data);
}

void GpuMesh::bindInstances(unsigned instanceBuffer, int firstInstance) const {
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // The starting instance is built into the attribute offsets, since the instanced draw call
    // takes no first instance. An instance is 80 bytes, so firstInstance 3 starts reading at byte
    // 240.
    const size_t base = static_cast<size_t>(firstInstance) * sizeof(MeshInstance);
    for (unsigned column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(modelSlot + column);
        glVertexAttribPointer(
            modelSlot + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
            reinterpret_cast<void*>(base + offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
        // A divisor of 1 steps the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(modelSlot + column, 1);
    }
    glEnableVertexAttribArray(colorSlot);
    glVertexAttribPointer(colorSlot, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
    glVertexAttribDivisor(colorSlot, 1);
}

// There is no destructor, so the owner must call this, and copies share the same GL names. Zeroing
// the fields lets a later fill create new buffers; releasing a mesh never filled does nothing, as
// GL ignores the name 0.
void GpuMesh::release() {
    glDeleteBuffers(1, &vertices);
    glDeleteBuffers(1, &indices);
    glDeleteVertexArrays(1, &vertexArray);
    *this = {};
}

} // namespace desktop::internal
