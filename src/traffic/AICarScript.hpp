#pragma once
#include "platform/surface/platform.hpp"
#include "traffic/wheel_drive.hpp"

namespace tv {

class Rigidbody;

/// A traffic car of the circuit race, driven through its wheel colliders like the traffic
/// racer's rivals, with these differences: its steps run late in each frame, its centre of mass
/// comes from the point `COM`, after the last path point it is put back on the first one at a
/// standstill, "Increase" zones alternate between a boost and a slow-down on entry, and the player
/// in view flashes its headlights as well as sounding its horn. The race set-up gives it its
/// `PathGroup`, starting `currentPathobj` and `topSpeed`.
class AICarScript : public Behaviour<AICarScript>, public wheeldrive::CarFields {
  public:
    static constexpr const char* kTypeName = "AICarScript";
    static void describe(TypeBuilder<AICarScript>& t);

    void start() override;
    void lateUpdate() override;
    void onTriggerEnter(Collider& other) override;

    /// Rebuilds `path` from the active descendants of `PathGroup`.
    void GetPath();
    /// Front-wheel steering towards the path point; after the last point, back to the first.
    void GetSteer();
    /// GetSteer for a car whose steering no one sees (moved along its route far from every
    /// racer): the same next point and end-of-path rule; the front wheels keep their steer angle
    /// while the point is well out of reach.
    void followPathUnseen();
    /// Speed measure, drive and over-speed brake.
    void Move();
    /// The three front rays and their brake, horn and headlight rules.
    void Sensors();
    /// The torque for the next frame, and the brake of 200 above the top speed.
    void SetTorque();
    /// Arms the horn again (10 s after a blast).
    void HornPlayAgain();

    Ref<GameObject> COM;  ///< the point the centre of mass is put at

    /// Far from every racer the race's traffic detail moves the car along its route itself, its
    /// body kinematic: the car's own steps (steering aside, which the detail calls) stand aside
    /// until it is handed back. Zones, the horn's re-arming and the end-of-path rule still hold.
    void setMovedAlongRoute(bool on) { movedAlongRoute_ = on; }
    /// True while the traffic detail moves the car (see setMovedAlongRoute).
    bool movedAlongRoute() const { return movedAlongRoute_; }

  private:
    /// Puts the car on the first path point with that point's rotation, at a standstill.
    void backToFirstPoint();

    Ref<Rigidbody> body_;             ///< the car's own rigid body, found at start
    bool nextIncreaseBoosts_ = true;  ///< the next "Increase" entry boosts (else it slows)
    bool movedAlongRoute_ = false;    ///< the traffic detail moves the car
};

}  // namespace tv
