#pragma once
#include "platform/core/component.hpp"

namespace tv {

class FollowCamera;
class VehicleController;

/// The sandbox's own keys: the back key (Escape) returns to the menu, C changes the camera
/// view, R puts the player's car back on its wheels; a gamepad's Back, top and left buttons do the same.
class SandboxKeys final : public Behaviour<SandboxKeys> {
  public:
    static constexpr const char* kTypeName = "SandboxKeys";

    void update() override;

    Ref<VehicleController> car;  ///< the player's car
    Ref<FollowCamera> camera;
};

}  // namespace tv
