#pragma once
#include "platform/core/component.hpp"
#include "platform/vehicle/player_car_link.hpp"

namespace tv {

class Text;

/// Shows the player's speed in km/h and the gear ("R" reversing, "N" standing) on two texts.
class SpeedReadout final : public Behaviour<SpeedReadout> {
  public:
    static constexpr const char* kTypeName = "SpeedReadout";

    void update() override;

    Text* speedText = nullptr;
    Text* gearText = nullptr;

  private:
    int shownSpeed_ = -1;
    int shownGear_ = -100;
    PlayerCarLink playerCar_;
};

}  // namespace tv
