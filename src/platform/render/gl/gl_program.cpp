/*
 * Compiles a vertex and a fragment shader, links them into one program and uploads uniform values
 * to it. A successful build() must come before the other calls, since locations exist only for a
 * linked program. Failures come back as one line of text prefixed with the program's name and the
 * stage that failed.
 */
#include "platform/render/gl/gl_program.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

namespace tv::gl {

namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating null and is 0 when there is no log, so at least
    // one byte is kept for strlen below to stop at.
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, log.data())
              : glGetShaderInfoLog(object, length, nullptr, log.data());
    // One line is enough to point at the fault.
    const std::size_t end = log.find_first_of("\n\r");
    return log.substr(0, end == std::string::npos ? std::strlen(log.c_str()) : end);
}

// Returns 0 on failure, a name OpenGL never gives a shader, with the reason left in `error`.
GLuint compile(GLenum stage, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

Program::~Program() {
    if (id_)
        glDeleteProgram(id_);
}

std::string Program::build(const char* name, const char* vertexSource, const char* fragmentSource) {
    std::string error;
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs)
        return std::string(name) + " vertex shader: " + error;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return std::string(name) + " fragment shader: " + error;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here; OpenGL frees them when the program goes,
    // so neither the success nor the failure path has to track them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = infoLog(id_, true);
        glDeleteProgram(id_);
        // Back to "no program", so the destructor does not delete the same name twice.
        id_ = 0;
        return std::string(name) + " link: " + error;
    }
    return {};
}

void Program::use() const {
    glUseProgram(id_);
}

int Program::location(const char* uniform) const {
    return glGetUniformLocation(id_, uniform);
}

// Like the overloads below, writes to whichever program is current, so use() must come first. A
// location of -1, given for a uniform the linked program lacks, is silently ignored by OpenGL.
void Program::set(int location, float value) {
    glUniform1f(location, value);
}
void Program::set(int location, int value) {
    glUniform1i(location, value);
}
void Program::set(int location, const glm::vec2& value) {
    glUniform2fv(location, 1, glm::value_ptr(value));
}
void Program::set(int location, const glm::vec3& value) {
    glUniform3fv(location, 1, glm::value_ptr(value));
}
void Program::set(int location, const glm::vec4& value) {
    glUniform4fv(location, 1, glm::value_ptr(value));
}
void Program::set(int location, const glm::mat4& value) {
    // No transpose is needed, as glm stores matrices by column just as OpenGL expects.
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace tv::gl
