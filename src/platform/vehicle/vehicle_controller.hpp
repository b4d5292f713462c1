#pragma once
#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/vehicle/driving_input.hpp"

namespace tv {

class Rigidbody;
class WheelCollider;

/// Which wheels the engine turns.
enum class DriveWheels { Rear, Front, All };

/// Where a car stands, for reports.
struct CarSnapshot {
    glm::vec3 position{0};  ///< world, scene units
    float heading = 0;      ///< degrees [0, 360), 0 facing +z
    float speed = 0;        ///< km/h, rigid-body speed × 3.6
    int gear = 0;           ///< -1 reverse, 1.. forward gears
};

/// A drivable car: an engine with automatic gears, brakes and steering on four wheel colliders.
/// Driven by the player through DrivingInput, or, when its object carries a computer driver, by
/// that driver. While the can-control switch is off every input is ignored (a stationary car is
/// held by its handbrake). Under the steering-wheel or tilt switch the player steers with the
/// on-screen wheel or the device's tilt; with both off, with the steer buttons.
class VehicleController : public Behaviour<VehicleController> {
  public:
    static constexpr const char* kTypeName = "VehicleController";
    static void describe(TypeBuilder<VehicleController>& t);

    VehicleController();

    // ---- switches ----
    bool canControl = true;         ///< off: input is ignored
    bool useSteeringWheel = false;  ///< steer with the on-screen wheel
    bool useAccelerometer = false;  ///< steer by tilting the device

    // ---- engine and gears ----
    float engineTorque = 2400;  ///< newton-metres at the driven wheels in first gear, full throttle
    float maxSpeed = 180;       ///< km/h the engine can push the car to, > 0
    float minEngineRPM = 900;   ///< engine speed at idle
    float maxEngineRPM = 7000;  ///< engine speed where it shifts up
    int gears = 6;              ///< forward gears, 1..10
    float reverseSpeed = 30;    ///< km/h top speed backwards
    DriveWheels driveWheels = DriveWheels::Rear;

    // ---- brakes and steering ----
    float brakeTorque = 2500;       ///< newton-metres per wheel at full brake
    float handbrakeTorque = 4000;   ///< newton-metres on each rear wheel
    float maxSteerAngle = 35;       ///< degrees at a standstill
    float highSpeedSteerAngle = 8;  ///< degrees at top speed
    float steerSpeed = 4;           ///< how fast the steering follows the input, full lock per second

    /// Seconds spent upside down or stuck on a side before the car puts itself back on its wheels.
    float autoResetDelay = 4;
    /// Scene units below the last place it drove on at which a falling car has left the world's
    /// ground: it is put back where it last drove.
    float fallResetDepth = 30;

    /// The object whose rotation a reset gives the car (a direction marker along the road); empty:
    /// a reset keeps the car's heading. The game sets it; automatic resets use it too.
    Ref<GameObject> resetFacing;

    /// Wheels: front left, front right, rear left, rear right. Found under the car when not set.
    std::array<Ref<WheelCollider>, 4> wheels;

    // ---- readings ----
    /// Speed in km/h: the rigid body's speed × 3.6.
    float speed() const { return speed_; }
    /// Signed speed along the car's nose, km/h (negative backing up).
    float forwardSpeed() const { return forwardSpeed_; }
    float engineRPM() const { return engineRPM_; }
    /// How far the steering is turned now, -1 (full left) .. 1 (full right); it follows the input
    /// at steerSpeed.
    float steering() const { return steerInput_; }
    /// -1 reverse, 1.. forward gears.
    int currentGear() const { return gear_; }
    /// The command applied in the last step (zero while the car cannot be controlled).
    const DrivingCommand& appliedInput() const { return applied_; }
    /// Seconds the car has been upside down or stuck; an automatic reset clears it.
    float resetTimer() const { return resetTimer_; }
    CarSnapshot snapshot() const;
    Rigidbody* rigidbody() const;

    // ---- operations ----
    /// Puts the car back on the road: upright, 3 units higher at the same ground position, turned
    /// as `resetFacing` is, or keeping its heading when that is empty. Spin stops; the
    /// automatic-reset timer is cleared. The car's speed is the caller's business.
    /// In mid-air the ground position is the ground beneath the car, 3 units above where the car
    /// would stand on it; with no ground beneath it (off the edge of the world) it is the last
    /// place the car stood on all four wheels.
    void resetCar();
    /// The same, turned to `rotation` (world).
    void resetCar(const glm::quat& rotation);
    /// Where the car last stood upright on all four wheels (its start position until then).
    glm::vec3 lastGroundPosition() const { return lastGround_; }
    /// Called by slow-down zones. Deliberately leaves the car as it is: the circuit tracks are
    /// tuned for zones that change nothing.
    void increaseSpeed();
    /// Feeds the command of a computer driver; used instead of DrivingInput from then on.
    void setComputerInput(const DrivingCommand& command);
    bool computerDriven() const { return computerDriven_; }
    /// Sets the two steering switches from a control scheme: 0 buttons, 1 steering wheel, 2 tilt;
    /// any other value leaves them as they are.
    void applyControlScheme(int controls);

    void start() override;
    void fixedUpdate() override;

  private:
    /// The wheels as they stand in a step, in the order of `wheels` (nullptr for one gone).
    using WheelSet = std::array<WheelCollider*, 4>;

    void findWheels();
    DrivingCommand gatherInput() const;
    void updateGear();
    /// Sets the wheels' torques for `command` and holds the car's body back with air drag at its
    /// velocity `v` (world, units per second).
    void drive(const DrivingCommand& command, Rigidbody& body, const glm::vec3& v, const WheelSet& set);
    void steer(float input, const WheelSet& set);
    /// `upright` is the height of the car's up axis, -1..1 (1 standing level).
    void watchForRollover(float upright);
    void rememberGround(const Rigidbody& body, const WheelSet& set, float upright);
    bool groundBelow(const glm::vec3& from, float& groundHeight) const;
    glm::vec3 resetPosition() const;
    float gearTopSpeed(int gear) const;
    /// Brings the gear table up to date with maxSpeed and gears, the settings it follows from.
    void measureGears();

    /// Each forward gear's top speed (km/h; index 1..gears), as gearTopSpeed gives it: the gear
    /// changes read it every step, and it is worked out again only when a setting changes.
    std::array<float, 11> gearTops_{};
    float gearsMaxSpeed_ = -1;  ///< the maxSpeed the table was worked out for
    int gearsCount_ = -1;       ///< and the number of gears, 1..10

    float speed_ = 0;
    float forwardSpeed_ = 0;
    float engineRPM_ = 0;
    int gear_ = 1;
    float steerInput_ = 0;
    float resetTimer_ = 0;
    glm::vec3 lastGround_{0};
    float rideHeight_ = 0.5f;  ///< the origin's height above the ground when standing on its wheels
    bool computerDriven_ = false;
    DrivingCommand computer_;
    DrivingCommand applied_;
    Ref<Rigidbody> body_;
    const DrivingInput* driving_ = nullptr;  // the engine's, found at start (lives as long as the engine)
};

/// The first car in the scene that the player drives (not computer driven), in creation order;
/// nullptr when there is none.
VehicleController* firstPlayerDrivenCar(class Scene& scene);

/// A control scheme (0 buttons, 1 steering wheel, 2 tilt) turned into the two switches; other
/// values leave them as they are.
void applyControls(int controls, bool& useSteeringWheel, bool& useAccelerometer);

}  // namespace tv
