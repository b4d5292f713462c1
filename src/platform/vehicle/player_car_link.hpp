#pragma once
#include <cstdint>

#include "platform/core/handle.hpp"

namespace tv {

class Scene;
class VehicleController;

/// The player's car (see playerCar) for code that asks every frame: looked up again only when
/// the scene's objects have changed since the last look, or the car it found has since been
/// handed to a computer driver.
class PlayerCarLink {
  public:
    /// The player's car in `scene`, or nullptr when there is none.
    VehicleController* get(Scene& scene);

  private:
    Ref<VehicleController> car_;
    const Scene* scene_ = nullptr;
    uint64_t stamp_ = 0;
    bool foundComputerDriven_ = false;
};

}  // namespace tv
