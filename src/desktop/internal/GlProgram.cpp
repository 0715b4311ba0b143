/*
 * Builds a shader program from two sources and gathers whatever the driver reports into one error
 * string, whose emptiness is the test for success. The constructor compiles both stages, links
 * them and keeps only the program; require then reports a failure, and use must come before
 * uniforms are set.
 */
#include "desktop/internal/GlProgram.h"

#include "engine/Log.h"

#include <cassert>

#include "desktop/internal/GlFunctions.h"
#include <string_view>

namespace desktop::internal {
namespace {

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    // GL counts the terminating null in this length and gives 0 when there is no log.
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log;
}

// The shaders are written in GLSL 3.30; WebGL 2 takes the same code under the GLSL ES 3.00 header.
std::string forThisGl(std::string_view source) {
#ifdef __EMSCRIPTEN__
    constexpr std::string_view desktopHeader = "#version 330 core\n";
    // The version line must come first in a shader, so the header is replaced as a whole and the
    // precision follows it.
    if (source.starts_with(desktopHeader))
        return "#version 300 es\nprecision highp float;\n" + std::string(source.substr(desktopHeader.size()));
#endif
    return std::string(source);
}

GLuint compile(GLenum stage, const char* source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const std::string text = forThisGl(source);
    const char* code = text.c_str();
    glShaderSource(shader, 1, &code, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    // Appending keeps the logs of both stages when both fail. The shader is returned either way,
    // so the constructor attaches and deletes it as usual.
    if (!compiled)
        error += (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + shaderLog(shader);
    return shader;
}

} // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, error_);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, error_);
    id_ = glCreateProgram();
    glAttachShader(id_, vertex);
    glAttachShader(id_, fragment);
    glLinkProgram(id_);
    // A deleted shader lives on while it is attached, so the program owns both from here.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &linked);
    // A failed compile makes the link fail as well; its log is the cause, so the link log is read
    // only without one.
    if (!linked && error_.empty()) {
        GLint length = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<size_t>(length), '\0');
        glGetProgramInfoLog(id_, length, nullptr, log.data());
        error_ = "link: " + log;
    }
}

GlProgram::~GlProgram() {
    glDeleteProgram(id_);
}

void GlProgram::require(const char* name) const {
    if (!valid())
        engine::Log::fault(std::string("the ") + name + " shader failed: " + error_);
    assert(valid() && "a built-in shader failed to build");
}

void GlProgram::use() const {
    glUseProgram(id_);
}

int GlProgram::uniform(const char* name) const {
    // Setting a uniform at location -1 is silently ignored by GL, so a misspelt name raises no
    // error.
    return glGetUniformLocation(id_, name);
}

} // namespace desktop::internal
