#pragma once
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

namespace tv::gl {

/// A linked shader program. Needs a current OpenGL context to make, use and delete.
class Program {
  public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    /// Compiles and links; returns an empty string on success, else the compiler's first lines.
    std::string build(const char* name, const char* vertexSource, const char* fragmentSource);
    void use() const;
    uint32_t id() const { return id_; }

    /// Uniform location (looked up once at start-up by the passes).
    int location(const char* uniform) const;
    static void set(int location, float value);
    static void set(int location, int value);
    static void set(int location, const glm::vec2& value);
    static void set(int location, const glm::vec3& value);
    static void set(int location, const glm::vec4& value);
    static void set(int location, const glm::mat4& value);

  private:
    uint32_t id_ = 0;
};

}  // namespace tv::gl
