/*
 * Turns a draw list into one OpenGL frame. The planner sorts the visible meshes into batches,
 * their instance data is streamed into one shared buffer, and the passes then draw opaque meshes,
 * sky, see-through meshes, particles, optional motion blur and interface, in that order. All GL
 * objects live in Impl, which also holds the state passed from one frame to the next: the running
 * blend, the buffer capacities and the first GL error. The passes set only part of the GL state
 * themselves and rely on render() for depth, culling and blending, so moving a pass means checking
 * what the earlier ones leave behind.
 */
#include "platform/render/gl/gl_renderer.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <tuple>
#include <vector>

#include "platform/render/batch_planner.hpp"
#include "platform/render/camera_math.hpp"
#include "platform/render/gl/gl_program.hpp"
#include "platform/render/gl/gl_shaders.hpp"
#include "platform/render/gl/gl_target.hpp"
#include "platform/render/ui_mesher.hpp"

namespace tv {

namespace {

// Vertex layout as uploaded by createMesh, which takes the attribute offsets from this struct with
// offsetof. Colours are packed to four bytes and expanded back to 0..1 by the normalised
// attribute.
struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::u8vec4 color;
};

// Per-instance data as the lit shader reads it.
struct InstanceData {
    // A mat4 can't be a single vertex attribute, so it is read as four vec4 columns at byte
    // offsets 0, 16, 32 and 48; tint follows at 64 and surface at 80.
    glm::mat4 model;
    glm::vec4 tint;
    glm::vec4 surface;  // texture offset xy, env timer, emission
};
// drawMeshes uses those offsets as literals and this size as the stride, so a new or padded field
// must fail here rather than shift what the shader reads.
static_assert(sizeof(InstanceData) == 96);

// One entry per particle. The w of positionSize carries the size, and color starts at byte 16, an
// offset buildStreamingBuffers has written out as a number.
struct ParticleData {
    glm::vec4 positionSize;
    glm::vec4 color;
};

struct GlMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
};

// Clamps before scaling, since converting an out-of-range float to uint8_t is undefined. Adding
// 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128, and 1.0 becomes 255.5, cut to 255.
glm::u8vec4 colorBytes(const glm::vec4& c) {
    const auto b = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Replaces the whole content of a per-frame buffer and leaves it bound to target. capacityBytes
// must belong to this buffer, as it is the only record of how much storage it has.
template <class T>
void streamBuffer(GLenum target, GLuint buffer, const std::vector<T>& data, std::size_t& capacityBytes) {
    glBindBuffer(target, buffer);
    const std::size_t bytes = data.size() * sizeof(T);
    if (bytes > capacityBytes) {
        // Growing at least twofold keeps reallocations rare while a scene fills up. With room for
        // 10 instances (960 bytes), an 11th needs 1056, and the capacity becomes max(1056, 1920) =
        // 1920.
        capacityBytes = std::max(bytes, capacityBytes * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacityBytes), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphaning lets the driver hand out fresh storage instead of waiting for the last frame.
        glBufferData(target, static_cast<GLsizeiptr>(capacityBytes), nullptr, GL_STREAM_DRAW);
    }
    // Empty data still renews the storage but uploads nothing.
    if (bytes)
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data.data());
}

const void* byteOffset(std::size_t offset) {
    return reinterpret_cast<const void*>(offset);
}

}  // namespace

// Holds everything that needs GL types, so that the header stays free of them. The objects are
// created in initialize() and on demand, and zero stands for "not created yet" throughout.
struct GlRenderer::Impl {
    gl::Program lit, sky, blend, particles, ui;
    struct {
        int viewProjection, texture, textured, lightDirection, lightColor, ambient, cameraPosition, fogColor,
            fog;
    } litU{};
    struct {
        int inverseViewProjection, noise, top, horizon, ground, cloud, fogColor, sky, turn, sunDirection,
            sunColor;
    } skyU{};
    struct {
        int scene, previous, keep;
    } blendU{};
    struct {
        int viewProjection, cameraRight, cameraUp;
    } particleU{};
    struct {
        int viewport, image, glyphs;
    } uiU{};

    // Ids index straight into these two vectors. Slot 0 starts out without GL objects, so until
    // something is created there, mesh 0 is skipped when drawing and texture 0 resolves to white.
    std::vector<GlMesh> meshes{GlMesh{}};
    std::vector<GLuint> textures{0};
    GLuint glyphTexture = 0;
    // The core profile refuses to draw without a vertex array bound, even when a shader builds its
    // corners from gl_VertexID alone. The sky and blur passes bind this one.
    GLuint emptyVao = 0;
    GLuint instanceBuffer = 0, particleVao = 0, particleBuffer = 0, uiVao = 0, uiBuffer = 0;
    // Sizes in bytes of the storage last allocated for each streaming buffer, not of the data in
    // it.
    std::size_t instanceCapacity = 0, particleCapacity = 0, uiCapacity = 0;

    // The frame target always ends up with the finished picture. The scene target receives the
    // world only while blur is on, and is created with the frame's depth texture, so the frame has
    // to be created first.
    gl::Target frame, scene;
    // Motion blur ping-pongs between two running blends; each pass writes the frame and the next blend.
    GLuint blendTextures[2] = {0, 0};
    GLuint blendFramebuffers[2] = {0, 0};
    // Index of the blend written last; the other one is the next to be written.
    int blendCurrent = 0;
    // False while the blend textures hold nothing worth mixing in: after the targets are rebuilt,
    // or after a frame drawn without blur. accumulate() then starts again from the current frame
    // alone.
    bool accumulationValid = false;
    void releaseBlendTargets();
    // Keeps the earliest error until takeGlError() collects it; later ones are dropped, since they
    // often just follow from the first.
    GLenum firstError = GL_NO_ERROR;

    BatchPlanner planner;
    UiMesher uiMesher;
    std::vector<InstanceData> instanceData;
    std::vector<ParticleData> particleData;
    std::vector<uint8_t> readback;

    // Needs the GL context to be current. It also runs on a renderer whose setup stopped halfway,
    // which works because the glDelete calls ignore names that are zero.
    ~Impl() {
        for (GlMesh& mesh : meshes) {
            if (mesh.vao)
                glDeleteVertexArrays(1, &mesh.vao);
            if (mesh.vertices)
                glDeleteBuffers(1, &mesh.vertices);
            if (mesh.indices)
                glDeleteBuffers(1, &mesh.indices);
        }
        for (GLuint texture : textures)
            if (texture)
                glDeleteTextures(1, &texture);
        if (glyphTexture)
            glDeleteTextures(1, &glyphTexture);
        const GLuint vaos[] = {emptyVao, particleVao, uiVao};
        glDeleteVertexArrays(3, vaos);
        const GLuint buffers[] = {instanceBuffer, particleBuffer, uiBuffer};
        glDeleteBuffers(3, buffers);
        releaseBlendTargets();
    }

    // Resolves an id to something that can be bound. Ids out of range or without a texture give
    // white, which leaves a colour unchanged when multiplied, so untextured quads need no shader
    // of their own. This relies on whiteId having been set by initialize().
    GLuint textureOf(TextureId id) const {
        return (id < textures.size() && textures[id]) ? textures[id] : textures[whiteId];
    }
    TextureId whiteId = 0;
    TextureId noiseId = 0;

    std::string buildPrograms();
    void buildStreamingBuffers();
    bool ensureTargets(glm::ivec2 size);
    void drawMeshes(bool transparent, RenderStats& stats);
    void drawSky(const DrawList& list, float aspect, RenderStats& stats);
    void drawParticles(const DrawList& list, const glm::mat4& viewProjection, RenderStats& stats);
    void accumulate(const DrawList& list, RenderStats& stats);
    void drawInterface(glm::ivec2 size, RenderStats& stats);
    void setLightingUniforms(const DrawList& list, const glm::mat4& viewProjection);
};

// Builds the programs one by one and returns the first error, or an empty string on success.
// Uniform locations are looked up after the loop, because they exist only once a program has
// linked.
std::string GlRenderer::Impl::buildPrograms() {
    using namespace gl::shaders;
    for (auto [program, name, vs, fs] :
         {std::tuple{&lit, "mesh", kLitVertex, kLitFragment},
          std::tuple{&sky, "sky", kSkyVertex, kSkyFragment},
          std::tuple{&blend, "motion blur", kFullscreenVertex, kBlendFragment},
          std::tuple{&particles, "particle", kParticleVertex, kParticleFragment},
          std::tuple{&ui, "interface", kUiVertex, kUiFragment}}) {
        std::string error = program->build(name, vs, fs);
        if (!error.empty())
            return error;
    }
    // Designated, so a uniform added to a struct cannot silently shift the others.
    litU = {.viewProjection = lit.location("uViewProjection"),
            .texture = lit.location("uTexture"),
            .textured = lit.location("uTextured"),
            .lightDirection = lit.location("uLightDirection"),
            .lightColor = lit.location("uLightColor"),
            .ambient = lit.location("uAmbient"),
            .cameraPosition = lit.location("uCameraPosition"),
            .fogColor = lit.location("uFogColor"),
            .fog = lit.location("uFog")};
    skyU = {.inverseViewProjection = sky.location("uInverseViewProjection"),
            .noise = sky.location("uNoise"),
            .top = sky.location("uTop"),
            .horizon = sky.location("uHorizon"),
            .ground = sky.location("uGround"),
            .cloud = sky.location("uCloud"),
            .fogColor = sky.location("uFogColor"),
            .sky = sky.location("uSky"),
            .turn = sky.location("uTurn"),
            .sunDirection = sky.location("uSunDirection"),
            .sunColor = sky.location("uSunColor")};
    blendU = {.scene = blend.location("uScene"),
              .previous = blend.location("uPrevious"),
              .keep = blend.location("uKeep")};
    particleU = {.viewProjection = particles.location("uViewProjection"),
                 .cameraRight = particles.location("uCameraRight"),
                 .cameraUp = particles.location("uCameraUp")};
    uiU = {.viewport = ui.location("uViewport"),
           .image = ui.location("uImage"),
           .glyphs = ui.location("uGlyphs")};
    return {};
}

// Creates the buffers refilled each frame and records their vertex layouts. A vertex array
// remembers the buffer name bound at glVertexAttribPointer, and reallocating storage keeps the
// name, so these layouts stay valid as the buffers grow. The instance buffer only gets a name
// here; drawMeshes points the mesh arrays at it.
void GlRenderer::Impl::buildStreamingBuffers() {
    glGenVertexArrays(1, &emptyVao);
    glGenBuffers(1, &instanceBuffer);

    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleBuffer);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleData), byteOffset(0));
    // A divisor of 1 advances the attribute once per instance, so all four corners of a quad read
    // the same particle.
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleData), byteOffset(16));
    glVertexAttribDivisor(1, 1);

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiBuffer);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
    // The five attribute slots below must match the layout locations in kUiVertex.
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // GL_TRUE maps the bytes 0..255 to 0..1, so the shader sees an ordinary vec4 colour.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, byteOffset(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(UiVertex, local)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(UiVertex, shape)));
    glBindVertexArray(0);
}

// Zeroes the names after deleting them, so that a second call, such as the one from the
// destructor, deletes nothing twice.
void GlRenderer::Impl::releaseBlendTargets() {
    glDeleteFramebuffers(2, blendFramebuffers);
    glDeleteTextures(2, blendTextures);
    blendFramebuffers[0] = blendFramebuffers[1] = blendTextures[0] = blendTextures[1] = 0;
}

// Rebuilds every size-dependent target when the frame size changes and returns straight away
// otherwise. The blend framebuffers attach the frame's colour texture, so they have to be rebuilt
// together with the frame.
bool GlRenderer::Impl::ensureTargets(glm::ivec2 size) {
    if (frame.size() == size && frame.framebuffer())
        return true;
    // The new blend textures start with undefined content, which must not be mixed into a frame.
    accumulationValid = false;
    if (!frame.create(size, gl::Target::Color::Rgba8, true) ||
        !scene.create(size, gl::Target::Color::Rgba8, false, frame.depthTexture()))
        return false;
    // Half floats, so a long trail fades all the way instead of sticking at 8-bit rounding.
    releaseBlendTargets();
    glGenTextures(2, blendTextures);
    glGenFramebuffers(2, blendFramebuffers);
    bool complete = true;
    for (int i = 0; i < 2; ++i) {
        glBindTexture(GL_TEXTURE_2D, blendTextures[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, size.x, size.y, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
        // The default minifying filter expects mipmaps, and with level 0 alone the texture would
        // count as incomplete. Nearest is enough because the blend shader fetches single texels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, blendFramebuffers[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frame.colorTexture(), 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, blendTextures[i], 0);
        // The order matches the outputs of kBlendFragment: location 0 is the visible frame,
        // location 1 the next running blend. Without this call only the first attachment would be
        // written.
        const GLenum outputs[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
        glDrawBuffers(2, outputs);
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

// Makes the lit program current and fills its uniforms. render() calls it again before the
// see-through meshes, because drawSky may have switched to another program and drawMeshes doesn't
// select one.
void GlRenderer::Impl::setLightingUniforms(const DrawList& list, const glm::mat4& viewProjection) {
    lit.use();
    gl::Program::set(litU.viewProjection, viewProjection);
    gl::Program::set(litU.texture, 0);
    // Normalising a zero vector would give NaN and spoil the lighting, so a missing direction
    // becomes light falling straight down.
    const glm::vec3 direction =
        glm::length(list.light.direction) > 0 ? glm::normalize(list.light.direction) : glm::vec3(0, -1, 0);
    gl::Program::set(litU.lightDirection, direction);
    gl::Program::set(litU.lightColor, list.light.color * list.light.intensity);
    gl::Program::set(litU.ambient, list.light.ambient);
    gl::Program::set(litU.cameraPosition, list.camera.position);
    gl::Program::set(litU.fogColor, list.fog.color);
    // Dividing here saves the shader a division per pixel, and the floor keeps the result finite
    // when end is not beyond start. A fog from 20 to 70 sends 1/50 = 0.02, so a point 45 away gets
    // (45 - 20) * 0.02 = 0.5.
    const float span = std::max(list.fog.end - list.fog.start, 1e-3f);
    gl::Program::set(litU.fog, glm::vec3(list.fog.start, 1.0f / span, list.fog.enabled ? 1.0f : 0.0f));
}

// Draws the planned batches of one kind, opaque or see-through. The lit program must be in use and
// the instance data already streamed in the planner's order. Batches whose mesh has no GL objects
// are passed over and not counted.
void GlRenderer::Impl::drawMeshes(bool transparent, RenderStats& stats) {
    glActiveTexture(GL_TEXTURE0);
    // glVertexAttribPointer records whichever buffer is bound at the time of the call, so the
    // instance buffer must stay bound through the loop.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (const MeshBatch& batch : planner.batches()) {
        if (batch.transparent != transparent || batch.mesh >= meshes.size() || !meshes[batch.mesh].vao)
            continue;
        const GlMesh& mesh = meshes[batch.mesh];
        glBindVertexArray(mesh.vao);
        // OpenGL 3.3 can't start an instanced draw at a later instance, so the attributes are
        // pointed at the batch's first entry instead. A batch starting at instance 10 has base
        // 960: its columns lie at 960, 976, 992 and 1008, its tint at 1024 and its surface at
        // 1040.
        const std::size_t base = static_cast<std::size_t>(batch.first) * sizeof(InstanceData);
        for (unsigned column = 0; column < 4; ++column)
            glVertexAttribPointer(gl::shaders::kModel0 + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  byteOffset(base + column * 16));
        glVertexAttribPointer(gl::shaders::kTint, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              byteOffset(base + 64));
        glVertexAttribPointer(gl::shaders::kSurface, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              byteOffset(base + 80));
        // Tells the shader to skip the texture read when the batch has no usable texture; the
        // white one is still bound so that the sampler has something valid.
        const bool textured =
            batch.texture != kNoTexture && batch.texture < textures.size() && textures[batch.texture];
        gl::Program::set(litU.textured, textured ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, textureOf(batch.texture));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.count));
        ++stats.drawCalls;
        ++stats.meshBatches;
        stats.meshInstances += batch.count;
        // Three indices make a triangle: a mesh of 36 indices drawn 5 times adds 12 * 5 = 60.
        stats.triangles += static_cast<uint64_t>(mesh.indexCount / 3) * batch.count;
    }
}

// Fills the pixels no opaque mesh has covered. It must run after those meshes, with the depth test
// on and depth writes off, as render() arranges.
void GlRenderer::Impl::drawSky(const DrawList& list, float aspect, RenderStats& stats) {
    CameraView rotationOnly = list.camera;
    // With the camera at the origin, the inverse matrix turns a point on the far plane directly
    // into a view direction, and large world positions can't cost precision.
    rotationOnly.position = glm::vec3(0);
    const glm::mat4 viewProjection = projectionMatrix(rotationOnly, aspect) * viewMatrix(rotationOnly);
    sky.use();
    gl::Program::set(skyU.inverseViewProjection, glm::inverse(viewProjection));
    gl::Program::set(skyU.noise, 0);
    gl::Program::set(skyU.top, list.sky.topColor);
    gl::Program::set(skyU.horizon, list.sky.horizonColor);
    gl::Program::set(skyU.ground, list.sky.groundColor);
    gl::Program::set(skyU.cloud, list.sky.cloudColor);
    gl::Program::set(skyU.fogColor, list.fog.color);
    // The y component is unused and sent as 0. A negative sun size becomes 0, which makes the
    // shader leave the sun out.
    gl::Program::set(skyU.sky, glm::vec4(std::clamp(list.sky.cloudCover, 0.0f, 1.0f), 0,
                                         std::max(list.sky.sunSize, 0.0f), list.fog.enabled ? 1.0f : 0.0f));
    const float turn = glm::radians(list.sky.rotationDegrees);
    // Cosine and sine are worked out once here rather than per pixel; a turn of 90 degrees sends
    // about (0, 1).
    gl::Program::set(skyU.turn, glm::vec2(std::cos(turn), std::sin(turn)));
    // The light direction points the way light travels, so it is negated to point at the sun. The
    // fallback, straight up, agrees with the downward light in setLightingUniforms.
    const glm::vec3 towardSun =
        glm::length(list.light.direction) > 0 ? -glm::normalize(list.light.direction) : glm::vec3(0, 1, 0);
    gl::Program::set(skyU.sunDirection, towardSun);
    gl::Program::set(skyU.sunColor, list.light.color * list.light.intensity);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textureOf(noiseId));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
}

// Copies the particles into the streaming buffer and draws them all in one instanced call. The
// additive blending is set by render().
void GlRenderer::Impl::drawParticles(const DrawList& list, const glm::mat4& viewProjection,
                                     RenderStats& stats) {
    particleData.clear();
    for (const Particle& p : list.particles())
        particleData.push_back({glm::vec4(p.position, p.size), p.color});
    // Returning here leaves stats.particles at the 0 it was reset to at the start of the frame.
    if (particleData.empty())
        return;
    streamBuffer(GL_ARRAY_BUFFER, particleBuffer, particleData, particleCapacity);
    particles.use();
    gl::Program::set(particleU.viewProjection, viewProjection);
    // The camera's own right and up axes in world space; spreading each quad along them makes it
    // face the viewer.
    gl::Program::set(particleU.cameraRight, list.camera.rotation * glm::vec3(1, 0, 0));
    gl::Program::set(particleU.cameraUp, list.camera.rotation * glm::vec3(0, 1, 0));
    glBindVertexArray(particleVao);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particleData.size()));
    ++stats.drawCalls;
    stats.particles = static_cast<uint32_t>(particleData.size());
}

// Needs the world already drawn into the scene target. It leaves a blend framebuffer bound and
// depth test, culling and blending off.
void GlRenderer::Impl::accumulate(const DrawList& list, RenderStats& stats) {
    // One pass: this frame mixed with the running blend goes to the frame and becomes the next blend.
    // Tuned at 60 frames a second; a slower frame keeps less of the past, so a trail fades in the
    // same time whatever the frame rate.
    const float perFrame = std::clamp(list.motionBlur.strength, 0.0f, 0.95f);
    // Frame time counted in sixtieths of a second, limited to the range from 1/240 to 1/15 of a
    // second so that a stall or a tiny step doesn't upset the blend.
    const float frames = std::clamp(list.motionBlur.frameSeconds * 60.0f, 0.25f, 4.0f);
    // Raising the share to the frame count gives equal fading over equal time. With strength 0.8,
    // a frame of 1/30 s counts as 2 and keeps 0.8 * 0.8 = 0.64. A cut, or a blend that isn't
    // valid, keeps nothing.
    const float keep = accumulationValid && !list.motionBlur.cut ? std::pow(perFrame, frames) : 0.0f;
    // Reading a texture while drawing into it is undefined, so one blend is read and the other
    // written, and the roles swap once the draw is issued.
    const int previous = blendCurrent, next = 1 - blendCurrent;
    glBindFramebuffer(GL_FRAMEBUFFER, blendFramebuffers[next]);
    glViewport(0, 0, frame.size().x, frame.size().y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    blend.use();
    gl::Program::set(blendU.scene, 0);
    gl::Program::set(blendU.previous, 1);
    gl::Program::set(blendU.keep, keep);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, blendTextures[previous]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.colorTexture());
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    blendCurrent = next;
    accumulationValid = true;
}

// Draws the quads prepared by uiMesher.build(), which must have run for this frame. The batches go
// out in the mesher's order with no depth test, so later ones cover earlier ones.
void GlRenderer::Impl::drawInterface(glm::ivec2 size, RenderStats& stats) {
    const auto vertices = uiMesher.vertices();
    stats.uiQuads = uiMesher.quadCount();
    if (vertices.empty())
        return;
    // After a blurred frame a blend framebuffer is still bound, so the target has to be chosen
    // again.
    frame.bind();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that it builds up as coverage. Drawing alpha 0.5 over an
    // opaque pixel gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
    const std::size_t bytes = vertices.size() * sizeof(UiVertex);
    if (bytes > uiCapacity)
        uiCapacity = std::max(bytes, uiCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    ui.use();
    gl::Program::set(uiU.viewport, glm::vec2(size));
    gl::Program::set(uiU.image, 0);
    gl::Program::set(uiU.glyphs, 1);
    // The glyph texture stays on unit 1 for the whole pass, so the loop only has to change the
    // image on unit 0.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphTexture ? glyphTexture : textureOf(whiteId));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    for (const UiBatch& batch : uiMesher.batches()) {
        glBindTexture(GL_TEXTURE_2D, textureOf(batch.texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.firstVertex),
                     static_cast<GLsizei>(batch.vertexCount));
        ++stats.drawCalls;
        ++stats.uiDrawCalls;
    }
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

// Defaulted here rather than in the header because unique_ptr needs the complete Impl to delete
// it.
GlRenderer::~GlRenderer() = default;

// Uses new directly, since make_unique can't reach the private constructor. When initialize()
// reports an error, the partly built renderer is destroyed on return and its GL objects are
// released.
std::unique_ptr<GlRenderer> GlRenderer::create(std::string& error) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    error = renderer->initialize();
    if (!error.empty())
        return nullptr;
    return renderer;
}

// The order matters: programs and buffers come first, then the built-in resources, and only then
// are the white and noise textures looked up by name. An empty string means success.
std::string GlRenderer::initialize() {
    Impl& d = *impl_;
    std::string error = d.buildPrograms();
    if (!error.empty())
        return error;
    d.buildStreamingBuffers();
    loadBuiltIns();
    d.whiteId = findTexture("white");
    d.noiseId = findTexture("noise");
    if (fonts().loaded()) {
        glGenTextures(1, &d.glyphTexture);
        glBindTexture(GL_TEXTURE_2D, d.glyphTexture);
        // The coverage map has one byte per texel. At the default alignment of 4, GL would read a
        // 510-wide row as 512 bytes and skew the glyphs; the default is put back afterwards for
        // the RGBA uploads.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, fonts().width(), fonts().height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     fonts().coverage().data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // GL calls don't report failures themselves, so this one check covers the setup calls above.
    if (const GLenum glError = glGetError(); glError != GL_NO_ERROR)
        return "OpenGL error " + std::to_string(glError) + " while setting up the renderer";
    return {};
}

// Uploads a mesh and records its whole vertex layout in one vertex array. Positions, normals, uvs
// and colours must each have vertexCount() entries, as they are indexed side by side without a
// check.
void GlRenderer::createMesh(MeshId id, const MeshData& mesh) {
    Impl& d = *impl_;
    // Growing to id + 1 may leave gaps; those entries have no vertex array and drawMeshes skips
    // them.
    if (d.meshes.size() <= id)
        d.meshes.resize(id + 1);
    std::vector<MeshVertex> vertices(mesh.vertexCount());
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = {mesh.positions[i], mesh.normals[i], mesh.uvs[i], colorBytes(mesh.colors[i])};
    GlMesh& out = d.meshes[id];
    glGenVertexArrays(1, &out.vao);
    glGenBuffers(1, &out.vertices);
    glGenBuffers(1, &out.indices);
    glBindVertexArray(out.vao);
    glBindBuffer(GL_ARRAY_BUFFER, out.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so it must be made while that array
    // is bound and not be undone before the array is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, out.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    using namespace gl::shaders;
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          byteOffset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          byteOffset(offsetof(MeshVertex, color)));
    // Instance attributes: enabled and stepped once here, pointed at each batch's run when drawn.
    for (unsigned slot = kModel0; slot <= kSurface; ++slot) {
        // The loop needs the slots from kModel0 to kSurface to be consecutive: four matrix
        // columns, then tint and surface.
        glEnableVertexAttribArray(slot);
        glVertexAttribDivisor(slot, 1);
    }
    glBindVertexArray(0);
    out.indexCount = static_cast<GLsizei>(mesh.indices.size());
}

// Uploads an image under the given id. A replacement reuses the existing GL name, so the id goes
// on resolving to the same object with new content.
void GlRenderer::createTexture(TextureId id, const RgbaImage& image, const TextureOptions& options,
                               bool replacing) {
    Impl& d = *impl_;
    if (d.textures.size() <= id)
        d.textures.resize(id + 1, 0);
    if (!replacing || !d.textures[id])
        glGenTextures(1, &d.textures[id]);
    glBindTexture(GL_TEXTURE_2D, d.textures[id]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    const GLint wrap = options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (options.mipmaps) {
        // Must follow the upload, since the smaller levels are computed from level 0.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // The default filter would expect mipmaps and make this single-level texture incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
}

// Runs the passes in their fixed order and copies the result to the window. If the targets can't
// be made, it returns with nothing drawn and the statistics at zero.
void GlRenderer::render(const DrawList& list, glm::ivec2 size) {
    Impl& d = *impl_;
    stats_ = RenderStats{};
    // A minimised window can report a size of zero, which would break the aspect ratio and the
    // targets.
    size = glm::max(size, glm::ivec2(1));
    if (!d.ensureTargets(size))
        return;
    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    const glm::mat4 viewProjection = projectionMatrix(list.camera, aspect) * viewMatrix(list.camera);

    // A hidden world is planned as an empty list, so both mesh passes find nothing to draw.
    d.planner.plan(list.worldVisible ? list.meshes() : std::span<const MeshInstance>{},
                   ViewVolume::of(list.camera, size), meshInfos());
    stats_.culledInstances = d.planner.culledCount();
    stats_.lowDetailInstances = d.planner.lowDetailCount();
    d.instanceData.clear();
    // Instances are written in the planner's order, not the draw list's, because each batch refers
    // to a consecutive run by first and count.
    for (const uint32_t index : d.planner.order()) {
        const MeshInstance& m = list.meshes()[index];
        d.instanceData.push_back({m.world, m.surface.color,
                                  glm::vec4(m.surface.textureOffset, m.surface.envTimer,
                                            std::clamp(m.surface.emission, 0.0f, 1.0f))});
    }
    streamBuffer(GL_ARRAY_BUFFER, d.instanceBuffer, d.instanceData, d.instanceCapacity);

    // The world: straight into the frame, or into the scene target when blur blends it in after.
    const bool blur = list.motionBlur.enabled && list.motionBlur.strength > 0;
    // Forgets the old trail, so that turning blur back on later doesn't flash a stale picture.
    if (!blur)
        d.accumulationValid = false;
    (blur ? d.scene : d.frame).bind();
    const bool skyShown = list.worldVisible && list.sky.enabled;
    const glm::vec3 clear = skyShown ? list.sky.horizonColor : list.background;
    glClearColor(clear.r, clear.g, clear.b, 1);
    // glClear obeys the depth mask, so with writes still off the old depth values would survive.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Meshes wind so that cross(b - a, c - a) points outwards in the left-handed world; the
    // mirrored view turns that into clockwise on screen.
    glEnable(GL_DEPTH_TEST);
    // The sky is drawn at depth 1.0, the same value the buffer is cleared to; the default GL_LESS
    // would reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    d.setLightingUniforms(list, viewProjection);
    d.drawMeshes(false, stats_);

    glDisable(GL_CULL_FACE);
    // From here on, passes are hidden by opaque meshes but don't write depth, so see-through
    // surfaces and particles can't cut holes in each other.
    glDepthMask(GL_FALSE);
    if (skyShown)
        d.drawSky(list, aspect, stats_);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    d.setLightingUniforms(list, viewProjection);
    d.drawMeshes(true, stats_);
    // The particle shader has already scaled its colour by alpha, so both factors are one.
    // Addition gives the same sum in any order, and the particles need no sorting.
    glBlendFunc(GL_ONE, GL_ONE);  // flames and sparks add light
    if (list.worldVisible)
        d.drawParticles(list, viewProjection, stats_);
    glDepthMask(GL_TRUE);

    // Comes before the interface, so that text and panels stay sharp and leave no trail.
    if (blur)
        d.accumulate(list, stats_);

    d.uiMesher.build(list, fonts(), size);
    d.drawInterface(size, stats_);

    // Show it: the window's back buffer gets a copy, the frame target keeps the original.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.frame.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    // glGetError runs every frame and clears the flag it returns, but an error still waiting to be
    // collected is not overwritten.
    if (const GLenum error = glGetError(); error != GL_NO_ERROR && d.firstError == GL_NO_ERROR)
        d.firstError = error;
}

uint32_t GlRenderer::takeGlError() {
    const uint32_t error = impl_->firstError;
    impl_->firstError = GL_NO_ERROR;
    return error;
}

// Reads the frame target rather than the window, so it works after the back buffer has been shown.
// Before the first frame the size is zero and the result is an empty image.
RgbaImage GlRenderer::readPixels() {
    Impl& d = *impl_;
    const glm::ivec2 size = d.frame.size();
    if (size.x <= 0 || size.y <= 0)
        return RgbaImage();
    RgbaImage image(size.x, size.y);
    d.readback.resize(image.pixels.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.frame.framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, d.readback.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // OpenGL's rows start at the bottom.
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    // Copies the rows in reverse: with 3 rows, output row 0 comes from read row 2, row 1 from row
    // 1 and row 2 from row 0.
    for (int y = 0; y < size.y; ++y)
        std::copy_n(d.readback.begin() + static_cast<std::ptrdiff_t>(row * (size.y - 1 - y)), row,
                    image.pixels.begin() + static_cast<std::ptrdiff_t>(row * y));
    for (std::size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;  // a screenshot is opaque whatever the interface blending left in alpha
    return image;
}

}  // namespace tv
