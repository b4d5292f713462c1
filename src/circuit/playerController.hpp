#pragma once
#include "platform/surface/platform.hpp"

namespace tv {

class GamePlay;
class VehicleController;

/// The circuit-race rules of the player's car: turn warnings, the destination, crash zones and
/// slow-down zones, each reported to the race controller.
class playerController : public Behaviour<playerController> {
  public:
    static constexpr const char* kTypeName = "playerController";
    static void describe(TypeBuilder<playerController>& t);

    /// Finds the race controller and the first car controller of the scene.
    void start() override;
    void onTriggerEnter(Collider& other) override;

    Ref<GamePlay> GameScript;              ///< the race controller
    Ref<VehicleController> carController;  ///< the first car controller found at start
};

}  // namespace tv
