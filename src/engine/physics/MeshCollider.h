#pragma once

#include "engine/physics/Collider.h"

#include <cstdint>
#include <memory>

namespace engine {

// A collider shaped like a mesh: the mesh it is given, else the mesh of its object's mesh filter
// when it becomes active. It takes the mesh's triangles, or their convex hull when `convex` is set
// or it belongs to a dynamic body (Bullet moves only convex shapes). A geometry-changed notice on
// the mesh, or the mesh given again, rebuilds it before the next step.
class MeshCollider : public Collider {
public:
    /// Registers the type and its fields for the data files.
    static void registerType(TypeRegistry& registry);

    void onActivated() override;

    /// The mesh it is shaped like, or none.
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    /// Gives it a mesh (or the same one again) to be shaped like.
    void setSharedMesh(std::shared_ptr<Mesh> mesh);
    /// Whether it takes the mesh's convex hull.
    bool convex() const { return convex_; }
    void setConvex(bool convex);
    ColliderShape shape() const override;

private:
    friend class PhysicsWorld;

    std::shared_ptr<Mesh> mesh_;
    bool convex_ = false;
    std::uint64_t builtVersion_ = 0; // the mesh's geometry version the shape was built from
};

} // namespace engine
