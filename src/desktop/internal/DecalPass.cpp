/*
 * Paints decals by drawing scene surfaces a second time with a shader that keeps only the pixels
 * inside a projector's box. For each active projector, render() builds the box, sets its uniforms
 * and redraws the surfaces whose bounds may touch it. Depth state is changed at the first active
 * projector and set back at the end, so a world without decals costs no GL calls here.
 */
#include "desktop/internal/DecalPass.h"

#include "desktop/DecalBox.h"
#include "desktop/internal/GpuMesh.h"
#include "desktop/internal/SurfaceBatches.h"
#include "engine/Host.h"
#include "engine/physics/PoseInterpolation.h"
#include "engine/render/DecalProjector.h"

#include <glm/gtc/type_ptr.hpp>

#include "desktop/internal/GlFunctions.h"

namespace desktop::internal {
namespace {

// Not a complete shader: it has no version line and does not declare model, position, normal or
// normalToWorld(), so it has to pass through surfaceVertexShader() first.
constexpr const char* decalVertexShader = R"(uniform mat4 viewProjection;
out vec3 worldPosition;
out vec3 worldNormal;
void main() {
    vec4 world = model * vec4(position, 1.0);
    worldPosition = world.xyz;
    worldNormal = normalToWorld(normal);
    gl_Position = viewProjection * world;
}
)";

// Inside the box each coordinate runs from 0 to 1. Surfaces more than about 72 degrees off the
// projection direction are dropped, as the decal would smear along them, and normals facing away
// are flipped before lighting. The decal is round: opacity is full to 0.7 of the radius, half at
// 0.85 and gone at the edge.
constexpr const char* decalFragmentShader = R"(#version 330 core
in vec3 worldPosition;
in vec3 worldNormal;
uniform mat4 worldToBox;
uniform vec3 direction;
uniform vec3 toLight;
uniform vec3 lightColor;
uniform vec4 color;
out vec4 fragment;
void main() {
    vec3 box = (worldToBox * vec4(worldPosition, 1.0)).xyz;
    if (any(lessThan(box, vec3(0.0))) || any(greaterThan(box, vec3(1.0))))
        discard;
    vec3 normal = normalize(worldNormal);
    float facing = dot(normal, -direction);
    if (abs(facing) < 0.3)
        discard;
    normal *= sign(facing);
    float rim = 1.0 - smoothstep(0.7, 1.0, length(box.xy * 2.0 - 1.0));
    if (rim <= 0.0)
        discard;
    float diffuse = max(dot(normal, toLight), 0.0);
    fragment = vec4(color.rgb * (0.4 + 0.65 * diffuse * lightColor), color.a * rim);
}
)";

} // namespace

DecalPass::DecalPass() : program_(surfaceVertexShader(decalVertexShader).c_str(), decalFragmentShader) {
    program_.require("decal");
}

int DecalPass::render(const engine::Host& world, const engine::PoseInterpolation& drawn,
                      const SurfaceBatches& surfaces, const glm::mat4& viewProjection,
                      const SceneLight& light) {
    int draws = 0;
    bool begun = false;
    world.forEachRoot([&](engine::SceneObject* root) {
        root->forEachInChildren<engine::DecalProjector>([&](const engine::DecalProjector* projector) {
            if (!projector->activeAndEnabled())
                return;
            // Shared state and uniforms are set once, when the first active projector turns up.
            if (!begun) {
                // Drawn again over the surface itself: equal depth passes, pulled a little forward.
                glEnable(GL_DEPTH_TEST);
                // GL_LESS would reject a pixel at the very depth its surface already wrote.
                glDepthFunc(GL_LEQUAL);
                // Decals test depth but do not write it, so overlapping ones do not hide each
                // other.
                glDepthMask(GL_FALSE);
                glEnable(GL_POLYGON_OFFSET_FILL);
                glPolygonOffset(-1.0f, -4.0f);
                program_.use();
                glUniformMatrix4fv(program_.uniform("viewProjection"), 1, GL_FALSE,
                                   glm::value_ptr(viewProjection));
                glUniform3fv(program_.uniform("toLight"), 1, glm::value_ptr(light.toLight));
                glUniform3fv(program_.uniform("lightColor"), 1, glm::value_ptr(light.color));
                begun = true;
            }
            // Built from the drawn pose, so the decal keeps up with an interpolated object.
            const DecalBox box(*projector, drawn.drawnMove(projector->object().pose));
            glUniformMatrix4fv(program_.uniform("worldToBox"), 1, GL_FALSE, glm::value_ptr(box.worldToBox()));
            glUniform3fv(program_.uniform("direction"), 1, glm::value_ptr(box.direction()));
            glUniform4fv(program_.uniform("color"), 1, glm::value_ptr(projector->material.color));
            // The bounds test only saves draws; the shader does the exact cut. A surface touched
            // by three decals is drawn three times.
            for (size_t i = 0; i < surfaces.surfaces().size(); ++i)
                if (box.mayTouch(surfaces.surfaces()[i].bounds))
                    draws += surfaces.drawOne(i);
        });
    });
    // Sets back what was changed, except that the depth test stays enabled.
    if (begun) {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
    }
    return draws;
}

} // namespace desktop::internal
