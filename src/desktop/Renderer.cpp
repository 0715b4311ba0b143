/*
 * Draws a whole frame with OpenGL: render clears the window, draws the world inside the
 * letterbox's game area and then paints the user interface over it. The passes share one scene:
 * the surfaces collected at the start feed the light's bounds, the shadow map, the lit pass, the
 * decals and the outlines. paintOverlay can be called again after render to lay more shapes on
 * top, using the canvas and safe area that render stored. Screenshots read the back buffer, so
 * they must be taken before the buffers are swapped.
 */
#include "desktop/Renderer.h"

#include "desktop/AdCardPainter.h"
#include "desktop/Letterbox.h"
#include "desktop/LineStrips.h"
#include "desktop/OverlayMesh.h"
#include "desktop/ParticleBatch.h"
#include "desktop/PngFile.h"
#include "desktop/ShadowFit.h"
#include "desktop/TextRenderer.h"
#include "desktop/UiPainter.h"
#include "desktop/internal/DecalPass.h"
#include "desktop/internal/EffectPass.h"
#include "desktop/internal/GlProgram.h"
#include "desktop/internal/MeshCache.h"
#include "desktop/internal/OutlinePass.h"
#include "desktop/internal/ShadowPass.h"
#include "desktop/internal/SurfaceBatches.h"
#include "desktop/internal/SurfacePass.h"
#include "engine/Host.h"
#include "engine/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PoseInterpolation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/services/ServiceDirectory.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <memory>
#include <vector>

#include "desktop/internal/GlFunctions.h"

namespace desktop {
namespace {

// Maps canvas pixels to clip space: on a canvas 1080 wide, x = 0 becomes -1, 540 becomes 0 and
// 1080 becomes 1. Both have y upwards, so nothing is flipped.
constexpr const char* overlayVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform vec2 canvasSize;
out vec2 texCoord;
out vec4 tint;
void main() {
    texCoord = uv;
    tint = color;
    gl_Position = vec4(position / canvasSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The atlas holds coverage in its red channel, which scales only the alpha; the colour comes from
// the vertex.
constexpr const char* overlayFragmentShader = R"(#version 330 core
in vec2 texCoord;
in vec4 tint;
uniform sampler2D atlas;
out vec4 fragment;
void main() {
    fragment = vec4(tint.rgb, tint.a * texture(atlas, texCoord).r);
}
)";

} // namespace

// Everything that needs OpenGL or the internal passes, kept out of the header. Members are built
// in the order they are declared, so `text` must stay ahead of the painters and the overlay, which
// are initialised from it.
struct Renderer::Impl {
    TextRenderer text;
    UiPainter painter{text};
    AdCardPainter cards{text};
    OverlayMesh overlay{text.solidUv()};
    glm::vec2 canvas = engine::UiRect::canvasSize;
    engine::UiRect::Rect safeArea{{0.0f, 0.0f}, engine::UiRect::canvasSize};
    internal::GlProgram overlayProgram{overlayVertexShader, overlayFragmentShader};
    internal::MeshCache meshes;
    engine::PoseInterpolation standing; // for a world whose physics steps give drawing no placements
    internal::SurfaceBatches surfaces;
    internal::ShadowPass shadows;
    internal::SurfacePass surfacePass;
    internal::DecalPass decals;
    internal::EffectPass effects;
    internal::OutlinePass outlines;
    std::vector<EffectVertex> debugLines;
    ParticleBatch particles;
    LineStrips lineStrips;
    GLuint atlas = 0, overlayArray = 0, overlayBuffer = 0;
    // Restarted by render; overlays painted afterwards add to the same count.
    int drawCalls = 0;

    Impl();
    ~Impl();
    internal::SceneLight sceneLight(const engine::Host& world) const;
    void drawScene(engine::Host& world, const engine::Camera& camera, const Letterbox::Area& area);
    void drawEffects(engine::Host& world, const engine::Camera& camera, const glm::mat4& viewProjection);
    void drawPhysicsLines(engine::Host& world, const glm::mat4& viewProjection);
    void drawOverlay();
};

Renderer::Impl::Impl() {
    overlayProgram.require("overlay");
    // A font that failed to load is reported, and drawing carries on with the one-texel atlas made
    // below.
    if (!text.loaded())
        engine::Log::fault(text.error());

    const unsigned char white = 255;
    glGenTextures(1, &atlas);
    glBindTexture(GL_TEXTURE_2D, atlas);
    // Rows are packed byte by byte; the default alignment of 4 would read past the single byte of
    // the fallback.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Without a font, one white texel stands in for the atlas, so solid shapes still show at full
    // strength.
    GLsizei side = text.loaded() ? TextRenderer::atlasSize : 1;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE,
                 text.loaded() ? text.atlas().data() : &white);
    // The default minifying filter expects mipmaps, which this texture lacks, and it would not
    // sample properly without this setting.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &overlayArray);
    glBindVertexArray(overlayArray);
    glGenBuffers(1, &overlayBuffer);
    // The buffer must be bound before the attribute pointers are set, because each pointer records
    // the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer);
    // Locations 0, 1 and 2 match the vertex shader's layout, so a change to OverlayVertex or to
    // the shader has to be made in both.
    const GLsizei stride = sizeof(OverlayVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
}

// Runs OpenGL calls, so the context must still be current when the renderer is destroyed.
Renderer::Impl::~Impl() {
    glDeleteBuffers(1, &overlayBuffer);
    glDeleteVertexArrays(1, &overlayArray);
    glDeleteTextures(1, &atlas);
}

// Describes the main light for the passes; a world without one gets the defaults of SceneLight. It
// reads the bounds of the collected surfaces, so it must run after surfaces.collect.
internal::SceneLight Renderer::Impl::sceneLight(const engine::Host& world) const {
    internal::SceneLight light;
    if (const engine::Light* shining = engine::Light::main(world)) {
        light.toLight = shining->toLight();
        light.color = shining->color * shining->intensity;
        light.shadows = shining->shadows;
        // The light's view is fitted to the surfaces of this frame, so the shadow map covers what
        // is drawn.
        light.viewProjection = ShadowFit::lightViewProjection(surfaces.bounds(), light.toLight);
    }
    return light;
}

// Shadow map first (it takes the viewport), then the lit surfaces, the decals on them, the
// effects over them and the outlines over everything.
void Renderer::Impl::drawScene(engine::Host& world, const engine::Camera& camera,
                               const Letterbox::Area& area) {
    engine::PoseInterpolation* found = world.stage<engine::PoseInterpolation>();
    // The world's own interpolation is preferred; `standing` is kept as a member so the fallback
    // lasts between frames.
    engine::PoseInterpolation& drawn = found ? *found : standing;
    // The step fraction has to be set before collecting, which reads the placements from `drawn`.
    // The decals use the same object and so agree with the surfaces.
    drawn.beginDraw(world.physicsStepFraction());
    surfaces.collect(world, drawn, meshes);
    const internal::SceneLight light = sceneLight(world);
    if (light.shadows)
        drawCalls += shadows.render(surfaces, light.viewProjection);
    // Sets the game area's viewport again after the shadow pass. The scissor rectangle from render
    // still applies and only needs switching on.
    glViewport(area.origin.x, area.origin.y, area.size.x, area.size.y);
    glEnable(GL_SCISSOR_TEST);

    // The projection uses the game area's size, not the window's, so bars do not stretch the
    // picture.
    const glm::mat4 viewProjection = camera.viewProjection(glm::vec2(area.size));
    // The fourth column of a world matrix is the object's position.
    const glm::vec3 eye(camera.object().pose.worldMatrix()[3]);
    drawCalls += surfacePass.render(surfaces, viewProjection, eye, shadows, light);
    drawCalls += decals.render(world, drawn, surfaces, viewProjection, light);
    drawEffects(world, camera, viewProjection);
    drawCalls += outlines.render(surfaces, viewProjection);
    // Physics lines are drawn only while the debug view is on, after the outlines.
    if (world.physics().debugView())
        drawPhysicsLines(world, viewProjection);
    meshes.endFrame();
}

// Line strips and dust cover what lies behind them; glows go last, since adding does not care
// about order.
void Renderer::Impl::drawEffects(engine::Host& world, const engine::Camera& camera,
                                 const glm::mat4& viewProjection) {
    const glm::mat4& eye = camera.object().pose.worldMatrix();
    const glm::vec3 eyePosition(eye[3]);
    lineStrips.begin(eyePosition);
    lineStrips.addAll(world);
    // The first two columns are the camera's right and up axes. Normalising them keeps a scaled
    // camera from changing the size of particles.
    particles.begin(eyePosition, glm::normalize(glm::vec3(eye[0])), glm::normalize(glm::vec3(eye[1])));
    particles.addAll(world);
    // The dust reaches blended() only here, so this must come before the draws below.
    particles.finish();
    effects.begin(viewProjection);
    drawCalls += effects.draw(lineStrips.vertices(), internal::EffectPass::Blend::over);
    drawCalls += effects.draw(particles.blended(), internal::EffectPass::Blend::over);
    drawCalls += effects.draw(particles.additive(), internal::EffectPass::Blend::add);
    effects.end();
}

void Renderer::Impl::drawPhysicsLines(engine::Host& world, const glm::mat4& viewProjection) {
    // Clearing keeps the storage for the next frame. Each debug line then becomes two opaque
    // vertices of the same colour.
    debugLines.clear();
    for (const engine::DebugLine& line : world.physics().takeDebugLines())
        debugLines.insert(debugLines.end(), {{line.from, glm::vec4(line.colour, 1.0f)},
                                             {line.to, glm::vec4(line.colour, 1.0f)}});
    effects.begin(viewProjection);
    drawCalls += effects.drawLines(debugLines);
    effects.end();
}

void Renderer::Impl::drawOverlay() {
    if (overlay.vertices().empty())
        return;
    // The overlay relies on the order of its triangles, and a depth test could reject shapes
    // against the scene.
    glDisable(GL_DEPTH_TEST);
    overlayProgram.use();
    glUniform2fv(overlayProgram.uniform("canvasSize"), 1, glm::value_ptr(overlay.canvas()));
    glUniform1i(overlayProgram.uniform("atlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glBindVertexArray(overlayArray);
    glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer);
    // The whole list is uploaded anew each time, so a second overlay in the same frame can reuse
    // the buffer.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlay.vertices().size() * sizeof(OverlayVertex)),
                 overlay.vertices().data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(overlay.vertices().size()));
    ++drawCalls;
}

// The passes and programs are created here, so an OpenGL context must be current and its functions
// loaded.
Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

// Defined here because the unique_ptr needs the complete Impl to delete it.
Renderer::~Renderer() = default;

void Renderer::render(engine::Host& world, const Letterbox& letterbox) {
    impl_->drawCalls = 0;
    // Clearing obeys the scissor rectangle, which the previous frame left on. Switching it off
    // lets this clear reach the bars and paint them black.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const Letterbox::Area& area = letterbox.gameArea();
    // Canvas and safe area are stored before any painting, because paintOverlay places its shapes
    // with them.
    impl_->canvas = engine::UiRect::canvasFor(area.size);
    impl_->safeArea = engine::UiRect::safeArea(area.size, world.input().safeInsets());
    glViewport(area.origin.x, area.origin.y, area.size.x, area.size.y);
    glScissor(area.origin.x, area.origin.y, area.size.x, area.size.y);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const engine::Camera* camera = engine::Camera::main(world);
    // Without a main camera the area is black and no scene is drawn, but the user interface still
    // is.
    glm::vec4 background = camera ? camera->background : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    glClearColor(background.r, background.g, background.b, 1.0f);
    // This second clear is held to the game area by the scissor, so the background colour stays
    // off the bars.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera)
        impl_->drawScene(world, *camera, area);
    // Cards are added after the user interface and so cover it; both go out in one draw call.
    paintOverlay([&](OverlayMesh& mesh, const TextRenderer&) {
        impl_->painter.paint(world, mesh);
        if (world.hasServices())
            impl_->cards.paint(world.services().overlay(), mesh);
    });
}

// Each call starts an empty mesh and draws it at once, so a later call covers an earlier one. A
// painter that adds nothing costs no draw call.
void Renderer::paintOverlay(const OverlayPainter& paint) {
    impl_->overlay.restart(impl_->canvas, impl_->safeArea);
    paint(impl_->overlay, impl_->text);
    impl_->drawOverlay();
}

int Renderer::drawCalls() const {
    return impl_->drawCalls;
}

long Renderer::shadowMapsDrawn() const {
    return impl_->shadows.drawnMaps();
}

std::vector<unsigned char> Renderer::readPixels(glm::ivec2 drawableSize) const {
    const size_t rowBytes = static_cast<size_t>(drawableSize.x) * 3;
    std::vector<unsigned char> pixels(rowBytes * static_cast<size_t>(drawableSize.y));
    // Rows are 3 bytes per pixel with no padding. At the default alignment of 4, a width of 541
    // would take 1624 bytes a row instead of 1623 and overrun the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, drawableSize.x, drawableSize.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows run bottom to top, PNG's top to bottom.
    std::vector<unsigned char> flipped(pixels.size());
    // In an image 960 high, row 0 of the result is copied from row 959.
    for (int row = 0; row < drawableSize.y; ++row)
        std::copy_n(pixels.data() + rowBytes * static_cast<size_t>(drawableSize.y - 1 - row), rowBytes,
                    flipped.data() + rowBytes * static_cast<size_t>(row));
    return flipped;
}

// Saves the whole drawable, bars included, as RGB; a failure is logged as well as returned.
bool Renderer::writeScreenshot(const std::string& path, glm::ivec2 drawableSize) const {
    if (!PngFile::write(path, drawableSize.x, drawableSize.y, 3, readPixels(drawableSize))) {
        engine::Log::fault("cannot write the screenshot " + path);
        return false;
    }
    return true;
}

} // namespace desktop
