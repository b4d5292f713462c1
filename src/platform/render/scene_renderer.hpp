#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/subsystem.hpp"
#include "platform/render/draw_list.hpp"

namespace tv {

class Camera;
class Engine;
class Light;
class MeshRenderer;
class ParticleEmitter;
class RenderDevice;
class UiSystem;

/// Turns the active scene into a draw list each frame: the drawing camera and its motion blur,
/// the sun, the scene's sky and fog, every switched-on mesh renderer and particle emitter, the 3D
/// text labels and, on top, the canvases of the UI. Components enrol themselves while they are
/// switched on, so the frame's work grows with what is shown, not with what the scene holds.
///
/// Image sprites are texture names; two names are shapes rather than pictures: "rounded" (a
/// panel with 16 reference-pixel corners) and "pill" (fully rounded ends).
class SceneRenderer final : public Subsystem {
  public:
    /// Takes in the components already switched on in the engine's current scene.
    SceneRenderer(Engine& engine, RenderDevice& device);
    ~SceneRenderer() override;

    /// The scene renderer registered with `engine`, or nullptr (headless runs may have none).
    static SceneRenderer* of(Engine& engine);

    RenderDevice& device() const { return device_; }
    /// The draw list last built.
    const DrawList& drawList() const { return list_; }

    /// Fills the draw list for a viewport of `size` pixels.
    void build(glm::ivec2 size);
    /// Builds the draw list and has the device draw it.
    void render(glm::ivec2 size);

    /// The camera that draws: the highest depth among those switched on, or nullptr.
    Camera* activeCamera() const;
    std::size_t meshRendererCount() const { return meshes_.size(); }

    void onSceneUnloading(Engine& engine, Scene& scene) override;

    // Enrolment, called by the components when they are switched on and off.
    void add(MeshRenderer& renderer);
    void remove(MeshRenderer& renderer);
    void add(Camera& camera);
    void remove(Camera& camera);
    void add(Light& light);
    void remove(Light& light);
    void add(ParticleEmitter& emitter);
    void remove(ParticleEmitter& emitter);

  private:
    void buildWorld(const Camera& camera);
    void addLabels();
    void addInterface(UiSystem& ui, glm::ivec2 size);

    Engine& engine_;
    RenderDevice& device_;
    DrawList list_;
    std::vector<MeshRenderer*> meshes_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<ParticleEmitter*> emitters_;
};

}  // namespace tv
