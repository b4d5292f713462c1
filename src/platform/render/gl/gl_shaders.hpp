#pragma once

// GLSL 3.30 sources of the renderer's passes.
namespace tv::gl::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kFullscreenVertex;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBlendFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

/// Vertex attribute slots shared by the mesh buffers and the lit shader.
enum Attribute : unsigned {
    kPosition = 0,
    kNormal = 1,
    kUv = 2,
    kColor = 3,
    kModel0 = 4,  // four columns: 4..7
    kTint = 8,
    kSurface = 9,
};

}  // namespace tv::gl::shaders
