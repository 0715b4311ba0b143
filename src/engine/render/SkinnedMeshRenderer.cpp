/*
 * Deforms a mesh on the CPU: blend shapes move the vertices in mesh space first, then each vertex
 * follows one bone into the space that `placed` or the world matrix defines. Weights are
 * percentages.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/SceneObject.h"

namespace engine {

// Shapes without a stored weight count as 0, so the list may be shorter than the mesh's shapes.
float SkinnedMeshRenderer::blendShapeWeight(int index) const {
    return index >= 0 && static_cast<size_t>(index) < blendShapeWeights.size()
               ? blendShapeWeights[static_cast<size_t>(index)]
               : 0.0f;
}

void SkinnedMeshRenderer::setBlendShapeWeight(int index, float weight) {
    if (!sharedMesh || index < 0 || static_cast<size_t>(index) >= sharedMesh->blendShapes.size())
        return;
    // Grows only as far as needed: setting index 2 on an empty list stores 0, 0 and the weight.
    if (blendShapeWeights.size() <= static_cast<size_t>(index))
        blendShapeWeights.resize(static_cast<size_t>(index) + 1, 0.0f);
    blendShapeWeights[static_cast<size_t>(index)] = weight;
}

void SkinnedMeshRenderer::skin(std::vector<glm::vec3>& positions, std::vector<glm::vec3>& normals,
                               const Placement& placed) const {
    positions.clear();
    normals.clear();
    if (!sharedMesh)
        return;
    const Mesh& mesh = *sharedMesh;
    positions = mesh.vertices;
    for (size_t shape = 0; shape < mesh.blendShapes.size(); ++shape)
        if (float weight = blendShapeWeight(static_cast<int>(shape)) / 100.0f; weight != 0.0f)
            for (size_t v = 0; v < positions.size() && v < mesh.blendShapes[shape].deltas.size(); ++v)
                positions[v] += mesh.blendShapes[shape].deltas[v] * weight;

    const auto place = [&placed](const Pose& pose) { return placed ? placed(pose) : pose.worldMatrix(); };
    glm::mat4 own = place(object().pose);
    // Every slot starts with the object's own matrix, so a missing bone leaves its vertices moving
    // rigidly with the object.
    skinning_.assign(mesh.bindPoses.size(), own);
    for (size_t bone = 0; bone < skinning_.size(); ++bone)
        if (bone < bones.size() && bones[bone])
            skinning_[bone] = place(bones[bone]->pose) * mesh.bindPoses[bone];
    normals.resize(positions.size(), glm::vec3(0.0f));
    for (size_t v = 0; v < positions.size(); ++v) {
        // Vertices without a valid bone index fall back to the object's matrix as well.
        const glm::mat4& matrix = v < mesh.boneIndices.size() && mesh.boneIndices[v] < skinning_.size()
                                      ? skinning_[mesh.boneIndices[v]]
                                      : own;
        positions[v] = glm::vec3(matrix * glm::vec4(positions[v], 1.0f));
        if (v < mesh.normals.size())
            normals[v] = glm::normalize(glm::mat3(matrix) * mesh.normals[v]);
    }
}

} // namespace engine
