/*
 * Draws the lit surfaces in three steps: the opaque depth alone, the opaque colours against that
 * depth, then the translucent surfaces blended on top. The shadow pass must have run first, since
 * its map and matrix are read here. Framebuffer, viewport and blend factors are the caller's to
 * set. On return, blending and depth writes are on and the depth test is GL_LESS.
 */
#include "desktop/internal/SurfacePass.h"

#include "desktop/internal/GpuMesh.h"
#include "desktop/internal/ShadowPass.h"
#include "desktop/internal/SurfaceBatches.h"

#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "desktop/internal/GlFunctions.h"

namespace desktop::internal {
namespace {

// The depth of the opaque surfaces, laid down first so that the lighting below runs once a pixel:
// drawn in mesh order, the surfaces hid each other after their lighting, at twice the pixels.
constexpr const char* surfaceDepthVertexShader = R"(invariant gl_Position;
uniform mat4 viewProjection;
void main() {
    vec4 world = model * vec4(position, 1.0);
    gl_Position = viewProjection * world;
}
)";

// No colour output is needed, as the depth is written without one.
constexpr const char* surfaceDepthFragmentShader = R"(#version 330 core
void main() {}
)";

// gl_Position is invariant and computed by the same expressions as in the depth shader, so both
// passes give a pixel the same depth. If only one of them changed, rounding could make surfaces
// fail the test against their own depth and leave holes. A change to the position here belongs in
// both shaders.
constexpr const char* litSurfaceVertexShader = R"(invariant gl_Position;
uniform mat4 viewProjection;
uniform mat4 lightViewProjection;
out vec3 worldNormal;
out vec4 lightSpace;
out vec4 tint;
out vec3 worldPosition;
flat out float mirrored;
void main() {
    vec4 world = model * vec4(position, 1.0);
    worldPosition = world.xyz;
    worldNormal = normalToWorld(normal);
    // A mirroring scale turns the winding over; the front face must follow it for lighting.
    mirrored = determinant(mat3(model)) < 0.0 ? 1.0 : 0.0;
    lightSpace = lightViewProjection * world;
    tint = vec4(color.rgb * shade, color.a);
    gl_Position = viewProjection * world;
}
)";

// A point outside the map, or any point when shadowed is 0, counts as fully lit. The depth bias
// runs from 0.002 for a surface edge-on to the light down to 0.0005 for one facing it, as slanted
// surfaces shadow themselves more easily. For a floor facing straight up, the ambient factor is
// 0.38 and the rim is 0; white light from directly above adds 0.75, and full shadow takes just
// that part away. The rim adds to the colour without the tint.
constexpr const char* litSurfaceFragmentShader = R"(#version 330 core
in vec3 worldNormal;
in vec4 lightSpace;
in vec4 tint;
in vec3 worldPosition;
flat in float mirrored;
uniform vec3 eye;
uniform vec3 toLight;
uniform vec3 lightColor;
uniform float shadowed;
uniform highp sampler2DShadow shadowMap; // GLSL ES gives shadow samplers no default precision
uniform float shadowTexel;
out vec4 fragment;
// The share of light reaching the fragment, softened over the neighbouring texels of the map: four
// filtered lookups half a texel apart blend a 3 x 3 texel square evenly (nine took twice as long);
// with ONE_SHADOW_LOOKUP, one filtered lookup blends the 2 x 2 texels around the point.
float lightReaching(float facing) {
    vec3 map = lightSpace.xyz / lightSpace.w * 0.5 + 0.5;
    if (shadowed < 0.5 || map.z > 1.0 || any(lessThan(map.xy, vec2(0.0))) || any(greaterThan(map.xy, vec2(1.0))))
        return 1.0;
    float depth = map.z - mix(0.002, 0.0005, facing);
#ifdef ONE_SHADOW_LOOKUP
    return texture(shadowMap, vec3(map.xy, depth));
#else
    float spread = 0.5 * shadowTexel;
    return 0.25 * (texture(shadowMap, vec3(map.x - spread, map.y - spread, depth)) +
                   texture(shadowMap, vec3(map.x + spread, map.y - spread, depth)) +
                   texture(shadowMap, vec3(map.x - spread, map.y + spread, depth)) +
                   texture(shadowMap, vec3(map.x + spread, map.y + spread, depth)));
#endif
}
void main() {
    bool front = gl_FrontFacing != (mirrored > 0.5);
    vec3 normal = normalize(front ? worldNormal : -worldNormal);
    float facing = max(dot(normal, toLight), 0.0);
    float diffuse = facing * lightReaching(facing);
    // Sky light from above, bounce from the floor below, and a rim on upright surfaces turned away
    // from the eye, so characters and props stand out from the floor they stand on.
    vec3 ambient = mix(vec3(0.24, 0.23, 0.22), vec3(0.38), normal.y * 0.5 + 0.5);
    float edge = 1.0 - max(dot(normal, normalize(eye - worldPosition)), 0.0);
    float rim = edge * edge * edge * (1.0 - abs(normal.y)) * 0.35;
    fragment = vec4(tint.rgb * (ambient + 0.75 * diffuse * lightColor) + rim * (0.4 + 0.6 * lightColor), tint.a);
}
)";

// The page draws with a browser's software renderer or a phone's GPU, where the four shadow
// lookups took a fifth of the frame (17 against 22 frames per second at 390 x 844 in headless
// chromium): it takes one, for a harder shadow edge.
std::string litFragmentShader() {
    std::string source = litSurfaceFragmentShader;
#ifdef __EMSCRIPTEN__
    // The define goes in after the first line, because #version has to come before everything but
    // comments and blank space.
    source.insert(source.find('\n') + 1, "#define ONE_SHADOW_LOOKUP\n");
#endif
    return source;
}

} // namespace

// The source strings are temporaries that live until each program's constructor returns.
SurfacePass::SurfacePass()
    : depth_(surfaceVertexShader(surfaceDepthVertexShader).c_str(), surfaceDepthFragmentShader),
      program_(surfaceVertexShader(litSurfaceVertexShader).c_str(), litFragmentShader().c_str()) {
    depth_.require("surface depth");
    program_.require("surface");
}

int SurfacePass::render(const SurfaceBatches& surfaces, const glm::mat4& viewProjection, glm::vec3 eye,
                        const ShadowPass& shadows, const SceneLight& light) {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    // Both sides of a triangle are drawn; the fragment shader turns the normal of a back face
    // towards the viewer.
    glDisable(GL_CULL_FACE);
    depth_.use();
    glUniformMatrix4fv(depth_.uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    // With colour writes off, this pass leaves nothing but depth. They must be on again before the
    // lighting.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    int draws = surfaces.drawOpaque();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    program_.use();
    glUniformMatrix4fv(program_.uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    // This is the matrix the map was drawn with, possibly in an earlier frame, so lookups land on
    // the texels that were written.
    glUniformMatrix4fv(program_.uniform("lightViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(shadows.mapViewProjection()));
    glUniform3fv(program_.uniform("eye"), 1, glm::value_ptr(eye));
    glUniform3fv(program_.uniform("toLight"), 1, glm::value_ptr(light.toLight));
    glUniform3fv(program_.uniform("lightColor"), 1, glm::value_ptr(light.color));
    glUniform1f(program_.uniform("shadowed"), light.shadows ? 1.0f : 0.0f);
    // One texel is 1/1024 of the map, about 0.00098, so the shader's four lookups sit about
    // 0.00049 either side of the point.
    glUniform1f(program_.uniform("shadowTexel"), 1.0f / static_cast<float>(ShadowPass::mapSize));
    // The sampler takes the unit's number, which must match the one given to bindMap().
    glUniform1i(program_.uniform("shadowMap"), 1);
    shadows.bindMap(1);
    // The opaque surfaces meet their own depth and replace what is there: no blend, no depth write.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    draws += surfaces.drawOpaque();
    // The translucent surfaces had no depth pass, so they need the ordinary test and depth writes
    // back. They come last to blend over finished opaque colours.
    glEnable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    // Opaque batches count twice: 3 opaque and 1 translucent give 7 draws.
    return draws + surfaces.drawTranslucent();
}

} // namespace desktop::internal
