#pragma once
#include <glm/glm.hpp>

#include "platform/core/component.hpp"
#include "platform/render/draw_list.hpp"

namespace tv {

/// The eye the world is drawn from: its object's position and facing (looking along +z).
/// When several cameras are on, the one with the highest depth draws (ties: the last switched on).
class Camera final : public Behaviour<Camera> {
  public:
    static constexpr const char* kTypeName = "Camera";
    static void describe(TypeBuilder<Camera>& t);

    float fieldOfView = 60;                     ///< vertical, degrees, 1..179
    float nearClipPlane = 0.3f;                 ///< scene units, > 0
    float farClipPlane = 1500;                  ///< scene units, > nearClipPlane
    int depth = 0;                              ///< higher wins
    bool drawSky = true;                        ///< off: a plain background behind the world
    glm::vec3 background{0.08f, 0.09f, 0.11f};  ///< RGB 0..1, shown where no sky is drawn

    /// The view this camera gives this frame.
    CameraView view() const;
    /// True while a scene renderer draws from it (never in a headless run).
    bool isDrawn() const { return listIndex_ >= 0; }

    void onEnable() override;
    void onDisable() override;
    ~Camera() override;

  private:
    friend class SceneRenderer;
    int listIndex_ = -1;
};

}  // namespace tv
