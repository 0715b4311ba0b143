#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {
class World;
}

namespace desktop {

// Draws a world with OpenGL 3.3 core. The first active camera gives the background and the view
// (a left-handed perspective looking along its +z); every active MeshRenderer is drawn in its
// material colour under one directional light; with the physics debug view on, the colliders,
// contacts and casts are drawn over it as lines; then the UI overlay covers the whole drawable,
// stretched from the 1080 x 1920 canvas just as UiRect::screenRect maps it for taps. Without an
// active camera the frame is black behind the UI. Needs a current context for its whole life.
class Renderer {
public:
    /// Builds the shaders and the font atlas; logs a fault when the UI font is missing.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Draws one frame of `world` into the back buffer, `drawableSize` pixels.
    void render(engine::World& world, glm::ivec2 drawableSize);
    /// Writes the frame just drawn (before it is shown) as a PNG; false, with the reason logged, if it cannot.
    bool writeScreenshot(const std::string& path, glm::ivec2 drawableSize) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace desktop
