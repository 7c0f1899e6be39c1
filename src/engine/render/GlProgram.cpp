/*
 * Turns a vertex and a fragment source into one linked GL program and remembers its uniform
 * locations by name. Build drops the previous program first and stores the new handle only once
 * linking has succeeded, so a failed build leaves the object without a program. The cached
 * locations belong to the current handle and are emptied together with it.
 */
#include "engine/render/GlProgram.h"

#include <vector>

namespace eng {
namespace {
std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The driver counts the terminating zero, so a length of 1 is an empty log just as 0 is.
    if (length <= 1) return "(no log)";
    std::vector<char> text(static_cast<size_t>(length));
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

// Returns 0 after a failure, with the driver's log in `error`; the failed shader is deleted only
// after its log has been read.
GLuint Compile(GLenum stage, const std::string& source, const std::string& name, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "cannot compile the " + std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader of '" + name + "': " + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

GlProgram::~GlProgram() { Release(); }

void GlProgram::Release() {
    if (_program) glDeleteProgram(_program);
    _program = 0;
    _uniforms.clear();
}

bool GlProgram::Build(const std::string& vertexSource, const std::string& fragmentSource,
                      const std::string& name, std::string& error) {
    Release();
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL keeps a deleted shader alive while it is attached, so the program now holds the last
    // claim on both and deleting it frees them too.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "cannot link the shader program '" + name + "': " + InfoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    _program = program;
    return true;
}

// A missing name is cached as -1 as well, so the driver is asked once per name and program.
GLint GlProgram::Uniform(const char* name) {
    auto it = _uniforms.find(name);
    if (it != _uniforms.end()) return it->second;
    const GLint location = glGetUniformLocation(_program, name);
    _uniforms.emplace(name, location);
    return location;
}

} // namespace eng
