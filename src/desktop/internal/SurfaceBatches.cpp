/*
 * Turns the active renderers of a world into a list of surfaces and one GPU buffer of instances,
 * sorted so that a mesh's copies can be drawn together. collect() must run before the draw
 * methods, which only read what it left behind. It adds the plain meshes first, then the merged
 * skinned ones, and then group() sorts the instances, cuts them into batches and corrects the
 * surfaces' indices. Surfaces and batches hold pointers to meshes of the MeshCache, so those must
 * stay in place until the next collect().
 */
#include "desktop/internal/SurfaceBatches.h"

#include "desktop/ShadowFit.h"
#include "engine/Host.h"
#include "engine/physics/PoseInterpolation.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include "desktop/internal/GlFunctions.h"

namespace desktop::internal {

SurfaceBatches::SurfaceBatches() {
    glGenBuffers(1, &instanceBuffer_);
}

SurfaceBatches::~SurfaceBatches() {
    glDeleteBuffers(1, &instanceBuffer_);
}

void SurfaceBatches::collect(engine::Host& world, const engine::PoseInterpolation& drawn, MeshCache& meshes) {
    surfaces_.clear();
    instances_.clear();
    instanceMeshes_.clear();
    skinned_.clear();
    world.forEachRoot([&](engine::SceneObject* root) {
        root->forEachInChildren<engine::MeshRenderer>([&](const engine::MeshRenderer* renderer) {
            if (!renderer->activeAndEnabled())
                return;
            auto* filter = renderer->object().find<engine::MeshFilter>();
            // A filter's shared mesh wins; without a filter, or with an empty one, the renderer's
            // mesh name decides.
            const GpuMesh& gpu = filter && filter->sharedMesh ? meshes.engineMesh(filter->sharedMesh)
                                                              : meshes.named(renderer->mesh);
            // The same matrix places the instance and its world bounds, so shadow fitting sees the
            // surface where it is drawn.
            const glm::mat4 model = drawn.drawnMatrix(renderer->object().pose);
            addSurface({&gpu, addInstance(gpu, model, renderer->material.color), 0, gpu.indexCount,
                        ShadowFit::worldBounds(gpu.bounds, model), renderer->outline});
        });
        // Skinned parts only queue up here, because their merged meshes get one instance per
        // group, after all roots have been walked.
        root->forEachInChildren<engine::SkinnedMeshRenderer>(
            [&](const engine::SkinnedMeshRenderer* renderer) {
                if (renderer->activeAndEnabled() && renderer->sharedMesh)
                    skinned_.push_back(
                        {meshes.addSkinned(*renderer, renderer->material.color, drawn), renderer->outline});
            });
    });
    meshes.uploadSkinned();
    addSkinned(meshes);
    group();
    // The upload has to follow group(), which reorders instances_. glBufferData replaces the whole
    // storage, so the number of instances may change from frame to frame.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(MeshInstance)),
                 instances_.data(), GL_STREAM_DRAW);
}

// instances_ and instanceMeshes_ grow in step, one entry each. The returned index is the place
// before sorting; group() translates it later.
int SurfaceBatches::addInstance(const GpuMesh& mesh, const glm::mat4& model, const glm::vec4& color) {
    instances_.push_back({model, color});
    instanceMeshes_.push_back(&mesh);
    return static_cast<int>(instances_.size()) - 1;
}

void SurfaceBatches::addSurface(Surface surface) {
    // The first surface replaces the bounds of the previous frame; enclosing those too would let
    // the box grow but never shrink.
    bounds_ = surfaces_.empty() ? surface.bounds : ShadowFit::enclose(bounds_, surface.bounds);
    surfaces_.push_back(surface);
}

// A merged skinned mesh is already in world space: one instance of it in its colour draws every
// part; each part stays a surface of its own for the outline and the decals.
void SurfaceBatches::addSkinned(const MeshCache& meshes) {
    // Maps a group to its instance: after 5 plain instances, groups 0 and 1 get instances 5 and 6.
    groupInstances_.clear();
    for (size_t group = 0; group < meshes.skinnedGroups(); ++group)
        groupInstances_.push_back(
            addInstance(meshes.skinnedGroup(group), glm::mat4(1.0f), meshes.skinnedColor(group)));
    for (const Pending& pending : skinned_) {
        const MeshCache::SkinnedPart& part = pending.part;
        addSurface({&meshes.skinnedGroup(part.group), groupInstances_[part.group], part.firstIndex,
                    part.indexCount, part.bounds, pending.outline});
    }
}

// Orders the instances by mesh so that each mesh's copies sit side by side in the buffer, the
// translucent copies after all the opaque ones: they blend over what lies behind them, so that must
// be drawn first.
void SurfaceBatches::group() {
    // Without surfaces addSurface() never ran, and bounds_ would still hold the last frame's box.
    if (surfaces_.empty())
        bounds_ = {};
    order_.resize(instances_.size());
    std::iota(order_.begin(), order_.end(), size_t{0});
    const auto translucent = [&](size_t index) { return instances_[index].color.a < 1.0f; };
    // The index breaks ties, so the copies of one mesh keep their order (a stable sort would take
    // a buffer of its own every frame).
    std::sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
        // When just one of the two is translucent, a goes first exactly if b is that one.
        if (translucent(a) != translucent(b))
            return translucent(b);
        // std::less orders pointers to unrelated objects consistently, which a plain < does not
        // promise.
        return instanceMeshes_[a] != instanceMeshes_[b]
                   ? std::less<>()(instanceMeshes_[a], instanceMeshes_[b])
                   : a < b;
    });
    sorted_.clear();
    newIndex_.resize(instances_.size());
    batches_.clear();
    // A new batch starts where the mesh or the translucency changes, so one mesh can have an
    // opaque and a translucent batch. Opaque instances of meshes A, B, A, with A sorting first,
    // are visited as 0, 2, 1: the batches are A from 0 with 2 copies and B from 2 with 1, and
    // newIndex_ becomes 0, 2, 1.
    for (size_t index : order_) {
        const GpuMesh* mesh = instanceMeshes_[index];
        if (batches_.empty() || batches_.back().mesh != mesh ||
            batches_.back().translucent != translucent(index))
            batches_.push_back({mesh, static_cast<int>(sorted_.size()), 0, translucent(index)});
        ++batches_.back().count;
        newIndex_[index] = static_cast<int>(sorted_.size());
        sorted_.push_back(instances_[index]);
    }
    instances_.swap(sorted_);
    // If nothing is translucent this equals the number of batches, and drawTranslucent() draws
    // nothing.
    opaqueBatches_ = static_cast<size_t>(
        std::find_if(batches_.begin(), batches_.end(), [](const Batch& batch) { return batch.translucent; }) -
        batches_.begin());
    // The surfaces still hold indices from before the sort, and drawOne() would pick another
    // surface's matrix and colour with them.
    for (Surface& surface : surfaces_)
        surface.instance = newIndex_[static_cast<size_t>(surface.instance)];
}

int SurfaceBatches::drawAll() const {
    return drawBatches(0, batches_.size());
}

int SurfaceBatches::drawOpaque() const {
    return drawBatches(0, opaqueBatches_);
}

int SurfaceBatches::drawTranslucent() const {
    return drawBatches(opaqueBatches_, batches_.size());
}

int SurfaceBatches::drawBatches(size_t first, size_t end) const {
    for (size_t index = first; index < end; ++index) {
        const Batch& batch = batches_[index];
        // The draw call takes no first instance, so the batch's start is given to bindInstances()
        // instead.
        batch.mesh->bindInstances(instanceBuffer_, batch.first);
        glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount, GL_UNSIGNED_INT, nullptr, batch.count);
    }
    return static_cast<int>(end - first);
}

// index counts in the order of surfaces(), not of the batches, and must be below its size.
int SurfaceBatches::drawOne(size_t index) const {
    const Surface& surface = surfaces_[index];
    surface.mesh->bindInstances(instanceBuffer_, surface.instance);
    // The offset is in bytes: a part starting at index 300 begins 1200 bytes into the index
    // buffer.
    glDrawElementsInstanced(
        GL_TRIANGLES, surface.indexCount, GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<size_t>(surface.firstIndex) * sizeof(std::uint32_t)), 1);
    return 1;
}

} // namespace desktop::internal
