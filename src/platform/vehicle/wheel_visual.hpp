#pragma once
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace tv {

class WheelCollider;

/// Puts the object it sits on (a drawn wheel) where its wheel collider says the wheel is, spin
/// and steering included, after each frame's updates. `mirrored` turns it half round about the
/// vertical axis, for wheels on the left whose hub face must point outwards.
class WheelVisual final : public Behaviour<WheelVisual> {
  public:
    static constexpr const char* kTypeName = "WheelVisual";

    explicit WheelVisual(WheelCollider* wheel = nullptr, bool mirrored = false)
        : wheel_(wheel), mirrored_(mirrored) {}

    void lateUpdate() override;

  private:
    Ref<WheelCollider> wheel_;
    bool mirrored_;
};

}  // namespace tv
