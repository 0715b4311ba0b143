#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Host;
}

namespace desktop {

class Letterbox;
class OverlayMesh;
class TextRenderer;

// Draws a world with OpenGL 3.3 core, only from what the scene holds. The first active camera
// gives the background and the view (a left-handed perspective looking along its +z, with its
// field of view; an animated camera pose moves the view). Every active mesh and skinned mesh
// renderer is drawn in its material colour under the first active Light, with shadows from a map
// fitted to the diorama (ambient light alone without one), the copies of a mesh in one instanced draw; decal
// projectors mark the surfaces in their boxes; line renderers and particle effects are drawn blended over
// them and the outline highlight around the surfaces that have it switched on; with the physics debug view
// on, the colliders, contacts and casts are drawn over it as lines; then the UI overlay covers the game area,
// stretched from the 1080 x 1920 canvas just as UiRect::screenRect maps it for taps, with the cards of the
// services' overlay (AdCardPainter) over it. Everything is drawn into the letterbox's game area, with black
// bars around it. Without an active camera the game area is black behind the UI. Needs a current context
// (with a stencil buffer, for the outlines) for its whole life.
class Renderer {
public:
    /// Builds the shaders and the font atlas; logs a fault when the UI font is missing.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    using OverlayPainter = std::function<void(OverlayMesh&, const TextRenderer&)>;

    /// Draws one frame of `world` into the back buffer, in the game area of `letterbox`.
    void render(engine::Host& world, const Letterbox& letterbox);
    /// Draws what `paint` adds (canvas pixels) over the game area of the frame just rendered.
    void paintOverlay(const OverlayPainter& paint);
    /// How many draw calls the frame took so far, since render() began it.
    int drawCalls() const;
    /// How many times the shadow map has been drawn: only in frames where something moved.
    long shadowMapsDrawn() const;
    /// Writes the frame just drawn (before it is shown) as a PNG; false, with the reason logged, if it
    /// cannot.
    bool writeScreenshot(const std::string& path, glm::ivec2 drawableSize) const;
    /// The frame just drawn (before it is shown): RGB, rows top first.
    std::vector<unsigned char> readPixels(glm::ivec2 drawableSize) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace desktop
