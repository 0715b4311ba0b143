#include "desktop/Renderer.h"

#include "desktop/Letterbox.h"
#include "desktop/MeshLibrary.h"
#include "desktop/OverlayMesh.h"
#include "desktop/PngFile.h"
#include "desktop/TextRenderer.h"
#include "desktop/UiPainter.h"
#include "desktop/internal/GlProgram.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <memory>
#include <vector>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

namespace desktop {
namespace {

constexpr const char* meshVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform mat4 viewProjection;
uniform mat3 normalMatrix;
out vec3 worldNormal;
void main() {
    worldNormal = normalMatrix * normal;
    gl_Position = viewProjection * model * vec4(position, 1.0);
}
)";

constexpr const char* meshFragmentShader = R"(#version 330 core
in vec3 worldNormal;
uniform vec4 color;
uniform vec3 toLight;
out vec4 fragment;
void main() {
    vec3 normal = normalize(gl_FrontFacing ? worldNormal : -worldNormal);
    float diffuse = max(dot(normal, toLight), 0.0);
    fragment = vec4(color.rgb * (0.45 + 0.6 * diffuse), color.a);
}
)";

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

constexpr const char* overlayFragmentShader = R"(#version 330 core
in vec2 texCoord;
in vec4 tint;
uniform sampler2D atlas;
out vec4 fragment;
void main() {
    fragment = vec4(tint.rgb, tint.a * texture(atlas, texCoord).r);
}
)";

constexpr const char* lineVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 color;
uniform mat4 viewProjection;
out vec3 lineColor;
void main() {
    lineColor = color;
    gl_Position = viewProjection * vec4(position, 1.0);
}
)";

constexpr const char* lineFragmentShader = R"(#version 330 core
in vec3 lineColor;
out vec4 fragment;
void main() {
    fragment = vec4(lineColor, 1.0);
}
)";

// From above, a little to the right and towards a camera that looks along +z.
const glm::vec3 toLight = glm::normalize(glm::vec3(0.4f, 1.0f, -0.6f));

struct GpuMesh {
    GLuint vertexArray = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
};

// Fills the buffers of `mesh`, which keeps its vertex array and buffers when it has them already.
void fill(GpuMesh& mesh, const MeshData& data, GLenum usage) {
    if (!mesh.vertexArray) {
        glGenVertexArrays(1, &mesh.vertexArray);
        glGenBuffers(1, &mesh.vertices);
        glGenBuffers(1, &mesh.indices);
    }
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                 usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), usage);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
}

GpuMesh upload(const MeshData& data) {
    GpuMesh mesh;
    fill(mesh, data, GL_STATIC_DRAW);
    return mesh;
}

void release(GpuMesh& mesh) {
    glDeleteBuffers(1, &mesh.vertices);
    glDeleteBuffers(1, &mesh.indices);
    glDeleteVertexArrays(1, &mesh.vertexArray);
}

// An engine mesh on the GPU, as of the geometry version it was filled from.
struct UploadedMesh {
    std::weak_ptr<const engine::Mesh> source;
    std::uint64_t version = 0;
    GpuMesh gpu;
};

glm::mat4 viewProjectionOf(const engine::Camera& camera, glm::ivec2 size) {
    return camera.viewProjection(glm::vec2(size));
}

void checkProgram(const internal::GlProgram& program, const char* name) {
    if (!program.valid())
        engine::Log::fault(std::string("the ") + name + " shader failed: " + program.error());
    assert(program.valid() && "a built-in shader failed to build");
}

} // namespace

struct Renderer::Impl {
    TextRenderer text;
    MeshLibrary meshLibrary;
    UiPainter painter{text};
    OverlayMesh overlay{text.solidUv()};
    internal::GlProgram meshProgram{meshVertexShader, meshFragmentShader};
    internal::GlProgram overlayProgram{overlayVertexShader, overlayFragmentShader};
    internal::GlProgram lineProgram{lineVertexShader, lineFragmentShader};
    std::map<std::string, GpuMesh, std::less<>> meshes;
    std::map<const engine::Mesh*, UploadedMesh> uploaded;
    GpuMesh skinned;
    MeshData skinnedData;
    std::vector<glm::vec3> skinnedPositions, skinnedNormals;
    GLuint atlas = 0, overlayArray = 0, overlayBuffer = 0, lineArray = 0, lineBuffer = 0;
    int drawCalls = 0;

    Impl();
    ~Impl();
    const GpuMesh& mesh(std::string_view name);
    const GpuMesh& mesh(const std::shared_ptr<engine::Mesh>& source);
    const GpuMesh& skin(const engine::SkinnedMeshRenderer& renderer);
    void forgetReleasedMeshes();
    void draw(const GpuMesh& gpu, const glm::mat4& model, const glm::vec4& color);
    void drawScene(engine::World& world, const engine::Camera& camera, glm::ivec2 size);
    void drawPhysicsLines(engine::World& world, const engine::Camera& camera, glm::ivec2 size);
    void drawOverlay();
};

Renderer::Impl::Impl() {
    checkProgram(meshProgram, "mesh");
    checkProgram(overlayProgram, "overlay");
    checkProgram(lineProgram, "line");
    if (!text.loaded())
        engine::Log::fault(text.error());

    const unsigned char white = 255;
    glGenTextures(1, &atlas);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLsizei side = text.loaded() ? TextRenderer::atlasSize : 1;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, text.loaded() ? text.atlas().data() : &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &overlayArray);
    glBindVertexArray(overlayArray);
    glGenBuffers(1, &overlayBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer);
    const GLsizei stride = sizeof(OverlayVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, color)));

    // A line point is a position followed by a colour.
    glGenVertexArrays(1, &lineArray);
    glBindVertexArray(lineArray);
    glGenBuffers(1, &lineBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
    const GLsizei lineStride = 2 * sizeof(glm::vec3);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, lineStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, lineStride, reinterpret_cast<void*>(sizeof(glm::vec3)));
}

Renderer::Impl::~Impl() {
    for (auto& [name, gpu] : meshes)
        release(gpu);
    for (auto& [source, entry] : uploaded)
        release(entry.gpu);
    if (skinned.vertexArray)
        release(skinned);
    glDeleteBuffers(1, &lineBuffer);
    glDeleteVertexArrays(1, &lineArray);
    glDeleteBuffers(1, &overlayBuffer);
    glDeleteVertexArrays(1, &overlayArray);
    glDeleteTextures(1, &atlas);
}

const GpuMesh& Renderer::Impl::mesh(std::string_view name) {
    auto found = meshes.find(name);
    if (found == meshes.end())
        found = meshes.emplace(std::string(name), upload(meshLibrary.mesh(name))).first;
    return found->second;
}

// A mesh is filled again when its geometry changed, and when the mesh once at its address is gone.
const GpuMesh& Renderer::Impl::mesh(const std::shared_ptr<engine::Mesh>& source) {
    UploadedMesh& entry = uploaded[source.get()];
    if (entry.source.lock() != source || entry.version != source->geometryVersion() || !entry.gpu.vertexArray) {
        fill(entry.gpu, toMeshData(*source), source->dynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
        entry.source = source;
        entry.version = source->geometryVersion();
    }
    return entry.gpu;
}

void Renderer::Impl::forgetReleasedMeshes() {
    for (auto entry = uploaded.begin(); entry != uploaded.end();)
        if (entry->second.source.expired()) {
            release(entry->second.gpu);
            entry = uploaded.erase(entry);
        } else
            ++entry;
}

// Skinned meshes move every frame: skinned on the CPU into world space, streamed into one buffer.
const GpuMesh& Renderer::Impl::skin(const engine::SkinnedMeshRenderer& renderer) {
    renderer.skin(skinnedPositions, skinnedNormals);
    skinnedData.vertices.resize(skinnedPositions.size());
    for (size_t v = 0; v < skinnedPositions.size(); ++v)
        skinnedData.vertices[v] = {skinnedPositions[v], skinnedNormals[v]};
    skinnedData.indices = renderer.sharedMesh->triangles;
    fill(skinned, skinnedData, GL_STREAM_DRAW);
    return skinned;
}

void Renderer::Impl::draw(const GpuMesh& gpu, const glm::mat4& model, const glm::vec4& color) {
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    // A mirroring scale turns the winding over; the front face must follow it for lighting.
    glFrontFace(glm::determinant(glm::mat3(model)) < 0.0f ? GL_CW : GL_CCW);
    glUniformMatrix4fv(meshProgram.uniform("model"), 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(meshProgram.uniform("normalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(meshProgram.uniform("color"), 1, glm::value_ptr(color));
    glBindVertexArray(gpu.vertexArray);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls;
}

void Renderer::Impl::drawScene(engine::World& world, const engine::Camera& camera, glm::ivec2 size) {
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    meshProgram.use();
    glUniformMatrix4fv(meshProgram.uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjectionOf(camera, size)));
    glUniform3fv(meshProgram.uniform("toLight"), 1, glm::value_ptr(toLight));
    world.forEachRoot([&](engine::SceneObject* root) {
        root->forEachInChildren<engine::MeshRenderer>([&](const engine::MeshRenderer* renderer) {
            if (!renderer->activeAndEnabled())
                return;
            auto* filter = renderer->object().find<engine::MeshFilter>();
            const GpuMesh& gpu = filter && filter->sharedMesh ? mesh(filter->sharedMesh) : mesh(renderer->mesh);
            draw(gpu, renderer->object().pose.worldMatrix(), renderer->material.color);
        });
        root->forEachInChildren<engine::SkinnedMeshRenderer>([&](const engine::SkinnedMeshRenderer* renderer) {
            if (renderer->activeAndEnabled() && renderer->sharedMesh)
                draw(skin(*renderer), glm::mat4(1.0f), renderer->material.color);
        });
    });
    glFrontFace(GL_CCW);
    forgetReleasedMeshes();
}

// Lines over the scene, not hidden by it, so a collider inside a mesh shows.
void Renderer::Impl::drawPhysicsLines(engine::World& world, const engine::Camera& camera, glm::ivec2 size) {
    const std::vector<engine::DebugLine>& lines = world.physics().takeDebugLines();
    if (lines.empty())
        return;
    std::vector<glm::vec3> points;
    points.reserve(lines.size() * 4);
    for (const engine::DebugLine& line : lines)
        points.insert(points.end(), {line.from, line.colour, line.to, line.colour});
    glDisable(GL_DEPTH_TEST);
    lineProgram.use();
    glUniformMatrix4fv(lineProgram.uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjectionOf(camera, size)));
    glBindVertexArray(lineArray);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(glm::vec3)), points.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() * 2));
    ++drawCalls;
}

void Renderer::Impl::drawOverlay() {
    if (overlay.vertices().empty())
        return;
    glDisable(GL_DEPTH_TEST);
    overlayProgram.use();
    glUniform2fv(overlayProgram.uniform("canvasSize"), 1, glm::value_ptr(engine::UiRect::canvasSize));
    glUniform1i(overlayProgram.uniform("atlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glBindVertexArray(overlayArray);
    glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlay.vertices().size() * sizeof(OverlayVertex)),
                 overlay.vertices().data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(overlay.vertices().size()));
    ++drawCalls;
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() = default;

void Renderer::render(engine::World& world, const Letterbox& letterbox) {
    impl_->drawCalls = 0;
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const Letterbox::Area& area = letterbox.gameArea();
    glViewport(area.origin.x, area.origin.y, area.size.x, area.size.y);
    glScissor(area.origin.x, area.origin.y, area.size.x, area.size.y);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const engine::Camera* camera = engine::Camera::main(world);
    glm::vec4 background = camera ? camera->background : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera)
        impl_->drawScene(world, *camera, area.size);
    if (camera && world.physics().debugView())
        impl_->drawPhysicsLines(world, *camera, area.size);
    paintOverlay([&](OverlayMesh& mesh, const TextRenderer&) { impl_->painter.paint(world, mesh); });
}

void Renderer::paintOverlay(const OverlayPainter& paint) {
    impl_->overlay.clear();
    paint(impl_->overlay, impl_->text);
    impl_->drawOverlay();
}

int Renderer::drawCalls() const { return impl_->drawCalls; }

bool Renderer::writeScreenshot(const std::string& path, glm::ivec2 drawableSize) const {
    const size_t rowBytes = static_cast<size_t>(drawableSize.x) * 3;
    std::vector<unsigned char> pixels(rowBytes * static_cast<size_t>(drawableSize.y));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, drawableSize.x, drawableSize.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows run bottom to top, PNG's top to bottom.
    std::vector<unsigned char> flipped(pixels.size());
    for (int row = 0; row < drawableSize.y; ++row)
        std::copy_n(pixels.data() + rowBytes * static_cast<size_t>(drawableSize.y - 1 - row), rowBytes,
                    flipped.data() + rowBytes * static_cast<size_t>(row));
    if (!PngFile::write(path, drawableSize.x, drawableSize.y, 3, flipped)) {
        engine::Log::fault("cannot write the screenshot " + path);
        return false;
    }
    return true;
}

} // namespace desktop
