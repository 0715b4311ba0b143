/*
 * Draws lists of coloured vertices as blended triangles or lines, through one shader program and
 * one vertex buffer that every non-empty draw refills. A frame calls begin, then draw and
 * drawLines as often as needed, then end: begin binds the program and view the draws rely on, and
 * end puts back the depth writes and blend function. Nothing here enables blending itself, so it
 * must already be on for alpha to count.
 */
#include "desktop/internal/EffectPass.h"

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "desktop/internal/GlFunctions.h"

namespace desktop::internal {
namespace {

constexpr const char* effectVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 disc;
uniform mat4 viewProjection;
out vec4 tint;
out vec2 across;
void main() {
    tint = color;
    across = disc;
    gl_Position = viewProjection * vec4(position, 1.0);
}
)";

// The fade depends on the length of disc: up to 0.4 keeps full alpha, 0.7 gives half, and 1 or
// more is discarded, which cuts the square's corners off.
constexpr const char* effectFragmentShader = R"(#version 330 core
in vec4 tint;
in vec2 across;
out vec4 fragment;
// A soft round puff in a particle's square; a triangle without a disc is drawn whole.
void main() {
    float fade = 1.0 - smoothstep(0.4, 1.0, length(across));
    if (fade <= 0.0)
        discard;
    fragment = vec4(tint.rgb, tint.a * fade);
}
)";

} // namespace

EffectPass::EffectPass() : program_(effectVertexShader, effectFragmentShader) {
    program_.require("effect");
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Each attribute pointer records the buffer bound at this moment in the vertex array, so
    // upload can replace the buffer's contents without describing the layout again.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                          reinterpret_cast<void*>(offsetof(EffectVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                          reinterpret_cast<void*>(offsetof(EffectVertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                          reinterpret_cast<void*>(offsetof(EffectVertex, disc)));
}

EffectPass::~EffectPass() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void EffectPass::begin(const glm::mat4& viewProjection) {
    glEnable(GL_DEPTH_TEST);
    // The depth test still hides effects behind surfaces, but without depth writes one particle
    // cannot cut a hole in another drawn after it.
    glDepthMask(GL_FALSE);
    program_.use();
    glUniformMatrix4fv(program_.uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
}

int EffectPass::draw(const std::vector<EffectVertex>& triangles, Blend blend) {
    if (triangles.empty())
        return 0;
    // With alpha 0.25, over keeps 0.75 of the colour behind, while add keeps all of it and only
    // brightens.
    glBlendFunc(GL_SRC_ALPHA, blend == Blend::add ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    upload(triangles);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
    return 1;
}

int EffectPass::drawLines(const std::vector<EffectVertex>& lines) {
    if (lines.empty())
        return 0;
    glDisable(GL_DEPTH_TEST);
    upload(lines);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size()));
    // Turned on again so that a later draw of the same pass is still hidden by surfaces.
    glEnable(GL_DEPTH_TEST);
    return 1;
}

void EffectPass::upload(const std::vector<EffectVertex>& vertices) {
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Fresh storage on every call lets the driver finish an earlier draw from the old data instead
    // of waiting for it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(EffectVertex)),
                 vertices.data(), GL_STREAM_DRAW);
}

void EffectPass::end() {
    // A depth clear obeys this mask too, so leaving it off would keep old depths into the next
    // frame.
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

} // namespace desktop::internal
