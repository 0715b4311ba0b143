#pragma once

#include "engine/Component.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

// Holds the mesh of its object: the shared mesh that data names (a generated mesh) or that code
// sets, and on request a copy of its own that may be changed without touching other users.
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;

    /// The object's own mesh: a copy of the shared mesh made on first use, which then becomes the
    /// shared mesh; nullptr without a shared mesh.
    Mesh* mesh();
    /// Replaces the shared mesh; the next mesh() copies the new one.
    void setSharedMesh(std::shared_ptr<Mesh> mesh);

private:
    bool ownsMesh_ = false;
};

} // namespace engine
