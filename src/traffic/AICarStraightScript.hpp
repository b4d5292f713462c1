#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/audio_clip.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/surface/platform.hpp"

namespace tv {

class Rigidbody;

/// A rival computer car of the traffic racer, driven through its four wheel colliders towards
/// the same destination as the player. Every frame, in this order: steers its front wheels
/// towards the next path point, drives its rear wheels while at or below `topSpeed` (brakes them
/// above it), brakes all four when one of its three front rays sees the player, a traffic car or
/// a stop marker (honking at the player at most once every 10 s), and limits its torque above
/// the top speed. "Increase" zones raise its top speed and torque while it is inside them;
/// leaving "Destination" stops it for good. It does not use a VehicleController.
class AICarStraightScript : public Behaviour<AICarStraightScript> {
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

    int IncreaseSpeed = 0;                ///< top-speed step of an "Increase" zone
    float IncreasedTorque = 0;            ///< added to the drive torque once, at start
    float SpeedIncease = 0;               ///< added to the top speed once, at start
    std::vector<Ref<GameObject>> path;    ///< the path points, in order
    Ref<GameObject> PathGroup;            ///< parent of the path points
    float maxSteer = 20;                  ///< degrees at a target straight to the side
    int currentPathobj = 0;               ///< index of the point steered towards
    float distFrompath = 0;               ///< reach of a path point, units
    float maxTorque = 0;                  ///< rear-wheel drive torque, newton-metres
    float currentSpeed = 0;               ///< measured speed, a whole number
    float topSpeed = 0;                   ///< speed above which the car brakes
    float decellerationSpeed = 0;         ///< brake torque for obstacles and the destination
    float decellerationSpeed2 = 0;        ///< rear brake torque above the top speed
    bool inSector = false;                ///< the drive step leaves every torque alone
    float sensorPlace = 0;                ///< height of the sensor origins, units
    float sensorLength = 5;               ///< length of the sensor rays, units
    float frontSensorstartpoint = 4.19f;  ///< sensor origins ahead of the car, units
    float frontSensorSideDist = 1.28f;    ///< sideways offset of the outer sensors, units
    bool reversing = false;               ///< drive the rear wheels backwards
    Ref<WheelCollider> wheelFL, wheelFR, wheelRL, wheelRR;
    glm::vec3 centerOfmass{0};       ///< the rigid body's centre of mass, car axes
    std::string HornSound;           ///< the horn's clip, by name in the clip library
    Ref<GameObject> HeadLightFlASH;  ///< hidden at start, not shown again by this driver

  private:
    float requiredmaxtorque = 1000;  ///< drive torque below the top speed
    bool HornPlayBool = true;        ///< the horn is armed
    bool stoppedForGood_ = false;    ///< left "Destination": brakes held, body frozen
    AudioClipPtr hornClip_;
    Ref<AudioSource> hornSource_;
};

}  // namespace tv
