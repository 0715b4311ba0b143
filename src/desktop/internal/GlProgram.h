#pragma once

#include <string>

namespace desktop::internal {

// A linked pair of vertex and fragment shaders. Needs a current OpenGL context for its whole life.
class GlProgram {
public:
    /// Compiles and links; on failure error() holds the driver's log.
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Whether both shaders compiled and linked.
    bool valid() const { return error_.empty(); }
    /// The compile or link log of a failed program.
    const std::string& error() const { return error_; }
    /// Logs the driver's log of a failed built-in program called `name`, and stops a debug build.
    void require(const char* name) const;
    /// Makes this the program that draws.
    void use() const;
    /// The location of uniform `name`, -1 when the program has none.
    int uniform(const char* name) const;

private:
    unsigned id_ = 0;
    std::string error_;
};

} // namespace desktop::internal
