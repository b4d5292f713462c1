#pragma once
#include <glm/glm.hpp>

#include "platform/core/component.hpp"

namespace tv {

class Horn_script;

/// On the player's car, in one-way levels: while the horn sounds, traffic straight ahead is
/// nudged out of the car's lane every frame, cars tagged "Traffic" one way and "left" the other.
class NewRayCast : public Behaviour<NewRayCast> {
  public:
    static constexpr const char* kTypeName = "NewRayCast";
    static void describe(TypeBuilder<NewRayCast>& t);

    /// How far ahead the horn reaches, scene units.
    static constexpr float kReach = 25;

    void start() override;
    void update() override;

    Ref<GameObject> hornchk;  ///< the horn button, found at start in one-way levels

  private:
    void clearLane(const glm::vec3& origin, const glm::vec3& forward);

    Ref<Horn_script> horn_;
};

}  // namespace tv
