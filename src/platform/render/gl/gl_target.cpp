/*
 * Builds an offscreen framebuffer from a colour texture and an optional depth texture, and deletes
 * what it made. Creating starts with a release, so calling it again resizes the target, and a
 * release leaves the zero state in which another release deletes nothing. A GL context must be
 * current for this, also when a target that still holds names is destroyed.
 */
#include "platform/render/gl/gl_target.hpp"

#include <epoxy/gl.h>

namespace tv::gl {

Target::~Target() {
    release();
}

void Target::release() {
    if (fbo_)
        glDeleteFramebuffers(1, &fbo_);
    if (color_)
        glDeleteTextures(1, &color_);
    // A borrowed depth texture is still in use by its owner, so only its name is dropped.
    if (depth_ && ownsDepth_)
        glDeleteTextures(1, &depth_);
    fbo_ = color_ = depth_ = 0;
    ownsDepth_ = false;
    size_ = {0, 0};
}

bool Target::create(glm::ivec2 size, Color color, bool ownDepth, uint32_t sharedDepth) {
    release();
    size_ = size;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);

    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    if (color == Color::Rgba16f)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, size.x, size.y, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // There is only level 0, and GL's default minifying filter expects mipmaps, which would leave
    // the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);

    if (ownDepth) {
        glGenTextures(1, &depth_);
        glBindTexture(GL_TEXTURE_2D, depth_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size.x, size.y, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        ownsDepth_ = true;
    } else {
        depth_ = sharedDepth;
    }
    if (depth_)
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

void Target::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // The viewport is not part of a framebuffer, so it has to follow each switch of target.
    glViewport(0, 0, size_.x, size_.y);
}

}  // namespace tv::gl
