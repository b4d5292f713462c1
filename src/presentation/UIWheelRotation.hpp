#pragma once
#include "platform/core/component.hpp"

namespace tv {

/// Spins its object about its own z axis: a steering wheel or a tyre drawn on a menu screen.
class UIWheelRotation : public Behaviour<UIWheelRotation> {
  public:
    static constexpr const char* kTypeName = "UIWheelRotation";
    static void describe(TypeBuilder<UIWheelRotation>& t);

    void update() override;

    float speed = 0;  ///< degrees per second of game time about local z; negative turns the other way
};

}  // namespace tv
