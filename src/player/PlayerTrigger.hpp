#pragma once
#include <vector>

#include "platform/core/component.hpp"

namespace tv {

class DrivingControl;
class GameMangerScript;
class TrafficController;

/// On the player's car: turns what it touches into game events (crash, out of bounds and the
/// destination end the level; jump ramps stop and restart the ramp's traffic car; in-air volumes
/// roll the car), keeps it pointing along the road (a heading window that locks the steer button
/// turning further out, and easing back to the starting heading), and makes traffic collisions
/// cost the player a hit.
class PlayerTrigger : public Behaviour<PlayerTrigger> {
  public:
    static constexpr const char* kTypeName = "PlayerTrigger";
    static void describe(TypeBuilder<PlayerTrigger>& t);

    /// The heading window, degrees (both bounds outside it), and where a slow car is put back.
    static constexpr float kWindowLow = 170;
    static constexpr float kWindowHigh = 245;
    static constexpr float kSnapHeading = 210;
    /// Below this speed (km/h) a car outside the window is turned back to kSnapHeading.
    static constexpr float kSnapBelowSpeed = 20;
    /// Degrees per second of an in-air roll.
    static constexpr float kRollSpeed = 150;
    /// Speed, units per second, a ramp car drives on after the jump.
    static constexpr float kRampCarSpeed = 5.2f;

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void fixedUpdate() override;
    void onTriggerEnter(Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;

    void Startt();
    void DelayRightBoolFalses();
    void DelayLeftBoolFalses();
    void CompleteCall();
    void CheckFalse();
    void TrafficPlayAgain();
    void DisableTag();

    Ref<GameMangerScript> GameMangerScriptss;
    Ref<TrafficController> TrafiicScript;
    bool checkUp = false;
    bool CheckEnter = false;
    bool Colliding = false;  ///< while set, traffic collisions cost nothing
    Ref<GameObject> LeftButton;
    Ref<GameObject> RightButton;
    Ref<DrivingControl> LeftBTn;
    Ref<DrivingControl> RightBtn;
    float Tempy = 0;        ///< degrees, the heading at start
    float ChangeSpeed = 5;  ///< per second
    bool RightBool = false;
    bool LeftBool = false;

  private:
    void headingWindow();
    void setSteerInteractable(bool left, bool right);
    void endRoll(bool& flag);
    void startAirRoll(bool& flag);
    void setRampCarSpeed(float speed);
    void hitTraffic();
    bool countsOnce(GameObject& car);

    /// Traffic cars already struck (each costs one hit, however often it is touched).
    std::vector<Ref<GameObject>> struck_;
};

/// True for a body the player's collision rules count: tagged "Traffic", its name without
/// "TurboTruck" (the trucks are built to be shoved aside).
bool isCountedTraffic(const GameObject& body);

}  // namespace tv
