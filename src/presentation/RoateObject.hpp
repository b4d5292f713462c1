#pragma once
#include "platform/core/component.hpp"

namespace tv {

/// Turns its object steadily about its own negative z axis (a coin, a badge, a sign).
class RoateObject : public Behaviour<RoateObject> {
  public:
    static constexpr const char* kTypeName = "RoateObject";
    static void describe(TypeBuilder<RoateObject>& t);

    void update() override;

    int RotationSpeed = 10;  ///< whole degrees per second of game time, turned about local -z
};

}  // namespace tv
