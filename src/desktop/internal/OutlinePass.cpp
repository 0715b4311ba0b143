/*
 * Draws a coloured band around outlined surfaces in two passes over the same list. The first
 * writes only the stencil, marking each surface's own pixels; the second draws the surfaces
 * swollen and keeps only the pixels left unmarked. The order matters, as the second pass tests the
 * marks of the first.
 */
#include "desktop/internal/OutlinePass.h"

#include "desktop/internal/GpuMesh.h"
#include "desktop/internal/SurfaceBatches.h"

#include <glm/gtc/type_ptr.hpp>

#include "desktop/internal/GlFunctions.h"

namespace desktop::internal {
namespace {

// surfaceVertexShader supplies the header and normalToWorld. The swelling is added in world space,
// so the model's scale does not change it, and a vertex with a zero normal stays put because
// normalising it would divide by zero.
constexpr const char* outlineVertexShader = R"(uniform mat4 viewProjection;
uniform float swell;
void main() {
    vec3 worldNormal = normalToWorld(normal);
    vec4 world = model * vec4(position, 1.0);
    if (dot(worldNormal, worldNormal) > 0.0)
        world.xyz += normalize(worldNormal) * swell;
    gl_Position = viewProjection * world;
}
)";

constexpr const char* outlineFragmentShader = R"(#version 330 core
uniform vec4 color;
out vec4 fragment;
void main() {
    fragment = color;
}
)";

} // namespace

OutlinePass::OutlinePass()
    : program_(surfaceVertexShader(outlineVertexShader).c_str(), outlineFragmentShader) {
    program_.require("outline");
}

int OutlinePass::render(const SurfaceBatches& surfaces, const glm::mat4& viewProjection) {
    const auto& all = surfaces.surfaces();
    int draws = 0;
    bool any = false;
    // Without an outlined surface the stencil clear and all state changes are skipped.
    for (const auto& surface : all)
        any = any || surface.outline;
    if (!any)
        return 0;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_STENCIL_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
    program_.use();
    glUniformMatrix4fv(program_.uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform4fv(program_.uniform("color"), 1, glm::value_ptr(color));
    auto drawOutlined = [&] {
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].outline)
                draws += surfaces.drawOne(i);
    };
    // Every pixel covered becomes 1; with the depth test off, parts behind other objects are
    // marked too.
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glUniform1f(program_.uniform("swell"), 0.0f);
    drawOutlined();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // All marks are made before any band is drawn, so a band never covers another outlined
    // surface.
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glUniform1f(program_.uniform("swell"), width);
    drawOutlined();
    glDisable(GL_STENCIL_TEST);
    return draws;
}

} // namespace desktop::internal
