#pragma once
#include <vector>

#include "platform/core/component.hpp"

namespace tv {

class DrivingControl;
class GameMangerScript;
class VehicleController;

/// On the player's car: warns when the car points the wrong way along the road and, after two
/// seconds of wrong-way driving in all, puts it back on the road facing the right way; eases the
/// heading back to the starting one while no steer button is held; and in checkpoint levels
/// follows the car along the checkpoint path (time bonus at each point, completion at the last).
class CheckPlayerDirection : public Behaviour<CheckPlayerDirection> {
  public:
    static constexpr const char* kTypeName = "CheckPlayerDirection";
    static void describe(TypeBuilder<CheckPlayerDirection>& t);

    void start() override;
    void update() override;
    void lateUpdate() override;

    /// Hides the wrong-way message (2 s after every wrong-way frame).
    void ClearMsg();

    Ref<GameMangerScript> GM;
    Ref<VehicleController> RCC;
    float resetTime = 0;  ///< seconds of wrong-way driving since the last reset
    Ref<GameObject> PlayerCamera;
    /// Its rotation is the one the car gets when it is put back on the road.
    Ref<GameObject> gobjCarDirection;
    Ref<DrivingControl> LeftBTn;
    Ref<DrivingControl> RightBtn;
    bool UseCheckPoints = false;
    std::vector<Ref<GameObject>> path;
    Ref<GameObject> PathGroup;
    Ref<GameObject> Target;
    int counter = 0;
    float DstanceFromPoint = 1;  ///< scene units
    float Tempy = 0;             ///< degrees, the heading at start
    Ref<GameObject> _me;         ///< what is turned back to `Tempy`; the car itself when unset
    float ChangeSpeed = 5;       ///< per second

  private:
    void checkpointStep();
    void wrongWay();
    void putBackOnTheRoad();
};

}  // namespace tv
