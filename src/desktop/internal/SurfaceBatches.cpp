#include "desktop/internal/SurfaceBatches.h"

#include "desktop/ShadowFit.h"
#include "engine/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <numeric>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

namespace desktop::internal {

SurfaceBatches::SurfaceBatches() { glGenBuffers(1, &instanceBuffer_); }

SurfaceBatches::~SurfaceBatches() { glDeleteBuffers(1, &instanceBuffer_); }

void SurfaceBatches::collect(engine::World& world, MeshCache& meshes) {
    surfaces_.clear();
    instances_.clear();
    world.forEachRoot([&](engine::SceneObject* root) {
        root->forEachInChildren<engine::MeshRenderer>([&](const engine::MeshRenderer* renderer) {
            if (!renderer->activeAndEnabled())
                return;
            auto* filter = renderer->object().find<engine::MeshFilter>();
            const GpuMesh& gpu = filter && filter->sharedMesh ? meshes.engineMesh(filter->sharedMesh) : meshes.named(renderer->mesh);
            add(gpu, renderer->object().pose.worldMatrix(), renderer->material.color, renderer->outline);
        });
        root->forEachInChildren<engine::SkinnedMeshRenderer>([&](const engine::SkinnedMeshRenderer* renderer) {
            if (renderer->activeAndEnabled() && renderer->sharedMesh)
                add(meshes.skinned(*renderer), glm::mat4(1.0f), renderer->material.color, renderer->outline);
        });
    });
    group();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(MeshInstance)), instances_.data(),
                 GL_STREAM_DRAW);
}

void SurfaceBatches::add(const GpuMesh& mesh, const glm::mat4& model, const glm::vec4& color, bool outline) {
    const engine::Bounds bounds = ShadowFit::worldBounds(mesh.bounds, model);
    bounds_ = surfaces_.empty() ? bounds : ShadowFit::enclose(bounds_, bounds);
    surfaces_.push_back({&mesh, static_cast<int>(instances_.size()), bounds, outline});
    instances_.push_back({model, color});
}

// Orders the instances by mesh so that each mesh's copies sit side by side in the buffer.
void SurfaceBatches::group() {
    if (surfaces_.empty())
        bounds_ = {};
    std::vector<size_t> order(surfaces_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return surfaces_[a].mesh < surfaces_[b].mesh; });
    std::vector<MeshInstance> sorted;
    sorted.reserve(instances_.size());
    batches_.clear();
    for (size_t index : order) {
        Surface& surface = surfaces_[index];
        if (batches_.empty() || batches_.back().mesh != surface.mesh)
            batches_.push_back({surface.mesh, static_cast<int>(sorted.size()), 0});
        ++batches_.back().count;
        sorted.push_back(instances_[static_cast<size_t>(surface.instance)]);
        surface.instance = static_cast<int>(sorted.size()) - 1;
    }
    instances_ = std::move(sorted);
}

int SurfaceBatches::drawAll() const {
    for (const Batch& batch : batches_) {
        batch.mesh->bindInstances(instanceBuffer_, batch.first);
        glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount, GL_UNSIGNED_INT, nullptr, batch.count);
    }
    return static_cast<int>(batches_.size());
}

int SurfaceBatches::drawOne(size_t index) const {
    const Surface& surface = surfaces_[index];
    surface.mesh->bindInstances(instanceBuffer_, surface.instance);
    glDrawElementsInstanced(GL_TRIANGLES, surface.mesh->indexCount, GL_UNSIGNED_INT, nullptr, 1);
    return 1;
}

} // namespace desktop::internal
