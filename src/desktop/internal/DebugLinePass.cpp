/*
 * Takes the line segments gathered by the physics world, uploads them to one vertex buffer and
 * draws them in a single call. The constructor fixes the vertex layout that render() fills, and a
 * GL context must be current for construction, drawing and destruction.
 */
#include "desktop/internal/DebugLinePass.h"

#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"

#include <glm/gtc/type_ptr.hpp>
#include <vector>

// Must come before the include, or the header declares no GL function prototypes.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

namespace desktop::internal {
namespace {

// Locations 0 and 1 must match the attributes set up in the constructor.
constexpr const char* vertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 color;
uniform mat4 viewProjection;
out vec3 lineColor;
void main() {
    lineColor = color;
    gl_Position = viewProjection * vec4(position, 1.0);
}
)";

constexpr const char* fragmentShader = R"(#version 330 core
in vec3 lineColor;
out vec4 fragment;
void main() {
    fragment = vec4(lineColor, 1.0);
}
)";

} // namespace

DebugLinePass::DebugLinePass() : program_(vertexShader, fragmentShader) {
    program_.require("line");
    // A line point is a position followed by a colour.
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // 24 bytes per vertex, with the colour starting at byte 12. The pointers refer to the buffer
    // bound now, so it has to be bound before them.
    const GLsizei stride = 2 * sizeof(glm::vec3);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(glm::vec3)));
}

DebugLinePass::~DebugLinePass() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

int DebugLinePass::render(engine::World& world, const glm::mat4& viewProjection) {
    const std::vector<engine::DebugLine>& lines = world.physics().takeDebugLines();
    if (lines.empty())
        return 0;
    // Four vectors make two vertices per line: three lines give 12 vectors, 288 bytes and 6
    // vertices.
    std::vector<glm::vec3> points;
    points.reserve(lines.size() * 4);
    for (const engine::DebugLine& line : lines)
        points.insert(points.end(), {line.from, line.colour, line.to, line.colour});
    // The depth test stays off on return, so a later pass that needs it must enable it.
    glDisable(GL_DEPTH_TEST);
    program_.use();
    glUniformMatrix4fv(program_.uniform("viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Replaces the buffer's whole storage, so the number of lines may change from call to call.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(glm::vec3)), points.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() * 2));
    return 1;
}

} // namespace desktop::internal
