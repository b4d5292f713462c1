#pragma once
#include <glm/glm.hpp>

#include "platform/surface/platform.hpp"
#include "traffic/wheel_drive.hpp"

namespace tv {

class Rigidbody;

/// A rival computer car of the traffic racer, driven through its four wheel colliders towards
/// the same destination as the player. Every frame, in this order: steers its front wheels
/// towards the next path point, drives its rear wheels while at or below `topSpeed` (brakes them
/// above it), brakes all four when one of its three front rays sees the player, a traffic car or
/// a stop marker (honking at the player at most once every 10 s), and limits its torque above
/// the top speed. "Increase" zones raise its top speed and torque while it is inside them;
/// leaving "Destination" stops it for good. It does not use a VehicleController.
class AICarStraightScript : public Behaviour<AICarStraightScript>, public wheeldrive::CarFields {
  public:
    static constexpr const char* kTypeName = "AICarStraightScript";
    static void describe(TypeBuilder<AICarStraightScript>& t);

    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    /// Rebuilds `path` from the active descendants of `PathGroup`.
    void GetPath();
    /// Front-wheel steering towards the path point; advances and wraps the point index.
    void GetSteer();
    /// Speed measure, drive and over-speed brake.
    void Move();
    /// The three front rays and their brake and horn rules.
    void Sensors();
    /// The torque for the next frame, and the brake of 200 above the top speed.
    void SetTorque();
    /// Arms the horn again (10 s after a blast).
    void HornPlayAgain();
    /// Puts the car upright facing the scene's forward axis, 3 units higher.
    void ResetCarNew();

    int IncreaseSpeed = 0;      ///< top-speed step of an "Increase" zone
    float IncreasedTorque = 0;  ///< added to the drive torque once, at start
    float SpeedIncease = 0;     ///< added to the top speed once, at start
    glm::vec3 centerOfmass{0};  ///< the rigid body's centre of mass, car axes

  private:
    bool stoppedForGood_ = false;  ///< left "Destination": brakes held, body frozen
};

}  // namespace tv
