#pragma once
// A linked GL shader program with cached uniform locations. Needs a current GL context
// for everything but construction.
#include <string>
#include <unordered_map>

#include "engine/platform/GlApi.h"

namespace eng {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure returns false with `error` naming the program and
    // quoting the driver's log.
    bool Build(const std::string& vertexSource, const std::string& fragmentSource, const std::string& name,
               std::string& error);
    void Release();
    bool IsValid() const { return _program != 0; }

    void Use() const { glUseProgram(_program); }
    // -1 for a uniform the program does not have (GL ignores writes to -1).
    GLint Uniform(const char* name);

private:
    GLuint _program = 0;
    std::unordered_map<std::string, GLint> _uniforms;
};

} // namespace eng
