#pragma once
#include "platform/surface/platform.hpp"

namespace tv {

class ComputerDriver;
class RoadGuide;
class VehicleController;

/// Puts a racing car back on the track when it has been stuck: barely moving for a few seconds
/// while it may drive (wedged against a barrier, nosed into a bank, tangled with another car). An
/// opponent goes back on its route just short of the point it was driving at; the player's car on
/// the road's centre line where it stood, facing the way the race runs. Neither is moved on, so no
/// checkpoint or progress marker is skipped.
class RaceCarRecovery : public Behaviour<RaceCarRecovery> {
  public:
    static constexpr const char* kTypeName = "RaceCarRecovery";
    static void describe(TypeBuilder<RaceCarRecovery>& t);

    void start() override;
    void fixedUpdate() override;

    float stuckSeconds = 5;  ///< seconds barely moving before the car is put back, > 0
    float slowerThan = 4;    ///< km/h that count as barely moving
    /// Times this car has been put back.
    int recoveries() const { return recoveries_; }

  private:
    void recover();

    Ref<VehicleController> car_;
    Ref<ComputerDriver> driver_;
    Ref<RoadGuide> road_;
    float stuckFor_ = 0;
    int recoveries_ = 0;
};

}  // namespace tv
