#pragma once
#include <cstdint>

#include <glm/vec2.hpp>

namespace tv::gl {

/// An offscreen framebuffer: a colour texture and, when asked, a depth texture of its own or
/// one borrowed from another target.
class Target {
  public:
    enum class Color { Rgba8, Rgba16f };

    Target() = default;
    ~Target();
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    /// (Re)creates at `size`; returns false when the driver refuses the combination.
    bool create(glm::ivec2 size, Color color, bool ownDepth, uint32_t sharedDepth = 0);
    void release();
    void bind() const;

    uint32_t framebuffer() const { return fbo_; }
    uint32_t colorTexture() const { return color_; }
    uint32_t depthTexture() const { return depth_; }
    glm::ivec2 size() const { return size_; }

  private:
    uint32_t fbo_ = 0;
    uint32_t color_ = 0;
    uint32_t depth_ = 0;
    bool ownsDepth_ = false;
    glm::ivec2 size_{0};
};

}  // namespace tv::gl
