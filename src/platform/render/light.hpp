#pragma once
#include <glm/glm.hpp>

#include "platform/core/component.hpp"

namespace tv {

/// The sun: a directional light shining along its object's +z. The first one switched on
/// lights the scene; without one the scene's own sun direction is used.
class Light final : public Behaviour<Light> {
  public:
    static constexpr const char* kTypeName = "Light";
    static void describe(TypeBuilder<Light>& t);

    glm::vec3 color{1.0f, 0.96f, 0.88f};     ///< RGB 0..1
    float intensity = 1;                     ///< 0..4
    glm::vec3 ambient{0.42f, 0.45f, 0.50f};  ///< RGB added to every lit surface

    /// World direction the light travels (unit).
    glm::vec3 direction() const;

    void onEnable() override;
    void onDisable() override;
    ~Light() override;

  private:
    friend class SceneRenderer;
    int listIndex_ = -1;
};

}  // namespace tv
