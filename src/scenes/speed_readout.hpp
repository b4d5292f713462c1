#pragma once
#include "platform/core/component.hpp"

namespace tv {

class Text;
class VehicleController;

/// Shows the player's speed in km/h and the gear ("R" reversing, "N" standing) on two texts.
class SpeedReadout final : public Behaviour<SpeedReadout> {
  public:
    static constexpr const char* kTypeName = "SpeedReadout";

    void update() override;

    Ref<VehicleController> car;  ///< the car shown; when empty at the first frame, the player's
    Text* speedText = nullptr;
    Text* gearText = nullptr;

  private:
    bool lookedForCar_ = false;
    int shownSpeed_ = -1;
    int shownGear_ = -100;
};

}  // namespace tv
