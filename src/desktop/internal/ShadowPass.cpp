/*
 * Draws the scene's depth as the light sees it into a square depth texture, which the lighting
 * shader then samples. Each render() first asks stillness_ whether the last map still holds, and
 * draws only if it does not. The matrix kept at that moment is the one mapViewProjection()
 * returns, so map and matrix stay a pair. The surfaces must be collected before render(), because
 * drawAll() reads their uploaded instances.
 */
#include "desktop/internal/ShadowPass.h"

#include "desktop/internal/GpuMesh.h"
#include "desktop/internal/SurfaceBatches.h"
#include "engine/Log.h"

#include <glm/gtc/type_ptr.hpp>

#include "desktop/internal/GlFunctions.h"

namespace desktop::internal {
namespace {

// model and position are not declared here: surfaceVertexShader() has to supply them.
constexpr const char* depthVertexShader = R"(uniform mat4 lightViewProjection;
void main() {
    gl_Position = lightViewProjection * model * vec4(position, 1.0);
}
)";

constexpr const char* depthFragmentShader = R"(#version 330 core
void main() {}
)";

} // namespace

ShadowPass::ShadowPass() : program_(surfaceVertexShader(depthVertexShader).c_str(), depthFragmentShader) {
    program_.require("shadow");
    glGenTextures(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, depth_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, mapSize, mapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup returns how much of the filtered area passes the depth test
    // instead of a depth, as the shader's sampler2DShadow needs.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    // There is no colour attachment, so drawing and reading colour are both switched off;
    // otherwise desktop GL can report the framebuffer incomplete.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        engine::Log::fault("the shadow map framebuffer is incomplete; surfaces cast no shadows");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowPass::~ShadowPass() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &depth_);
}

int ShadowPass::render(const SurfaceBatches& surfaces, const glm::mat4& lightViewProjection) {
    bounds_.clear();
    for (const SurfaceBatches::Surface& surface : surfaces.surfaces())
        bounds_.push_back(surface.bounds);
    // This return comes before any GL call, so a frame that reuses the map leaves framebuffer and
    // viewport untouched.
    if (stillness_.stillShows(bounds_, lightViewProjection))
        return 0;
    stillness_.keep(bounds_, lightViewProjection);
    ++drawnMaps_;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // glClear obeys the scissor box and the depth mask, so a leftover of either would keep old
    // depth in the map.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, mapSize, mapSize);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Slope-scaled offset keeps lit surfaces from shadowing themselves (shadow acne).
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    program_.use();
    glUniformMatrix4fv(program_.uniform("lightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(lightViewProjection));
    const int draws = surfaces.drawAll();
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return draws;
}

void ShadowPass::bindMap(int unit) const {
    // Unit 0 becomes active again afterwards, so that later texture binds do not replace the map.
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, depth_);
    glActiveTexture(GL_TEXTURE0);
}

} // namespace desktop::internal
