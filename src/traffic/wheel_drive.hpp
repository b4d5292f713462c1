#pragma once
// The steps shared by the wheel-driven computer cars (the traffic racer's rivals and the circuit
// race's traffic): steering towards the path point, the speed measure, drive and brake torques,
// the three front sensors and the torque limit. Both drivers carry the same fields under the same
// names; each adds its own tag rules, zones and end-of-path handling.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/math.hpp"
#include "platform/core/type_info.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/surface/platform.hpp"
#include "traffic/path_builder.hpp"

namespace tv::wheeldrive {

/// The fields both wheel-driven drivers carry, by the names scenes and the race set-up use.
struct CarFields {
    std::vector<Ref<GameObject>> path;    ///< the path points, in order
    Ref<GameObject> PathGroup;            ///< parent of the path points
    float maxSteer = 20;                  ///< degrees at a target straight to the side
    int currentPathobj = 0;               ///< index of the point steered towards
    float distFrompath = 0;               ///< reach of a path point, units
    float maxTorque = 0;                  ///< rear-wheel drive torque, newton-metres
    float currentSpeed = 0;               ///< measured speed, a whole number
    float topSpeed = 0;                   ///< speed above which the car brakes
    float decellerationSpeed = 0;         ///< brake torque for obstacles (and the destination)
    float decellerationSpeed2 = 0;        ///< rear brake torque above the top speed
    bool inSector = false;                ///< the drive step leaves every torque alone
    float sensorPlace = 0;                ///< height of the sensor origins, units
    float sensorLength = 5;               ///< length of the sensor rays, units
    float frontSensorstartpoint = 4.19f;  ///< sensor origins ahead of the car, units
    float frontSensorSideDist = 1.28f;    ///< sideways offset of the outer sensors, units
    bool reversing = false;               ///< drive the rear wheels backwards
    Ref<WheelCollider> wheelFL, wheelFR, wheelRL, wheelRR;
    std::string HornSound;           ///< the horn's clip, by name in the clip library
    Ref<GameObject> HeadLightFlASH;  ///< the headlight flash

    /// The drive torque the car pulls with below its top speed, newton-metres.
    float driveTorque() const { return requiredmaxtorque; }
    /// The car's own rigid body (found at start), or nullptr.
    Rigidbody* ownBody() const { return ownBody_.get(); }

  protected:
    template <class Car>
    friend void startDriver(Car& c);
    template <class Car>
    friend bool honkOnce(Car& c, void (Car::*rearm)());

    float requiredmaxtorque = 1000;  ///< drive torque below the top speed
    bool HornPlayBool = true;        ///< the horn is armed
    AudioClipPtr hornClip_;          ///< HornSound, looked up at start
    Ref<AudioSource> hornSource_;    ///< the car's own sound source
    Ref<Rigidbody> ownBody_;         ///< the car's own rigid body
};

/// Lists the shared fields in the table of driver class `T`.
template <class T>
void describeCarFields(TypeBuilder<T>& t) {
    auto shared = [&t]<class M>(const char* name, M CarFields::*member) {
        t.field(name, static_cast<M T::*>(member));
    };
    shared("path", &CarFields::path);
    shared("PathGroup", &CarFields::PathGroup);
    shared("maxSteer", &CarFields::maxSteer);
    shared("currentPathobj", &CarFields::currentPathobj);
    shared("distFrompath", &CarFields::distFrompath);
    shared("maxTorque", &CarFields::maxTorque);
    shared("currentSpeed", &CarFields::currentSpeed);
    shared("topSpeed", &CarFields::topSpeed);
    shared("decellerationSpeed", &CarFields::decellerationSpeed);
    shared("decellerationSpeed2", &CarFields::decellerationSpeed2);
    shared("inSector", &CarFields::inSector);
    shared("sensorPlace", &CarFields::sensorPlace);
    shared("sensorLength", &CarFields::sensorLength);
    shared("frontSensorstartpoint", &CarFields::frontSensorstartpoint);
    shared("frontSensorSideDist", &CarFields::frontSensorSideDist);
    shared("reversing", &CarFields::reversing);
    shared("wheelFL", &CarFields::wheelFL);
    shared("wheelFR", &CarFields::wheelFR);
    shared("wheelRL", &CarFields::wheelRL);
    shared("wheelRR", &CarFields::wheelRR);
    shared("HornSound", &CarFields::HornSound);
    shared("HeadLightFlASH", &CarFields::HeadLightFlASH);
}

/// The brake torque the torque limit puts on all four wheels above the top speed.
inline constexpr float kOverSpeedBrake = 200;

/// The car's speed as the drivers measure it from a wheel of `radius` turning at `rpm`: radius × 6 × rpm × 60
/// / 2000, brought to the nearest whole number with halves going to the even neighbour. (The factor is 6, not
/// 2π: top speeds are tuned in this measure.)
inline float measuredSpeed(float radius, float rpm) {
    const double v = static_cast<double>(radius) * 6.0 * rpm * 60.0 / 2000.0;
    return static_cast<float>(roundHalfToEven(v));
}

/// The drivers' speed measure of a car rolling at 1 unit per second, whatever its wheels' size:
/// radius × 6 × (60 / (2π radius)) × 60 / 2000.
inline constexpr float kMeasurePerUnitPerSecond = 6.0f * 60.0f * 60.0f / (2000.0f * 6.2831853f);

/// Units per second at which a car reads `measured` in the drivers' speed measure.
inline float unitsPerSecondAt(float measured) {
    return measured / kMeasurePerUnitPerSecond;
}

/// Rotation rate, revolutions per minute, of a wheel of `radius` rolling at `unitsPerSecond`.
inline float rollingRpm(float unitsPerSecond, float radius) {
    return radius > 0 ? unitsPerSecond / (6.2831853f * radius) * 60.0f : 0.0f;
}

/// Sets the brake torque of every wheel that is there.
template <class Car>
void brakeAll(Car& c, float torque) {
    for (WheelCollider* w : {c.wheelFL.get(), c.wheelFR.get(), c.wheelRL.get(), c.wheelRR.get()})
        if (w)
            w->brakeTorque = torque;
}

/// Steers both front wheels towards the path point `currentPathobj` (taken at the car's own
/// height, in the car's own axes): `maxSteer` × sideways share of the way there. Advances the
/// index once the point is within `distFrompath`. Returns true when the index ran past the last
/// point and went back to 0.
template <class Car>
bool steerTowardsPath(Car& c) {
    const int count = static_cast<int>(c.path.size());
    if (c.currentPathobj < 0 || c.currentPathobj >= count)
        return false;
    GameObject* target = c.path[static_cast<std::size_t>(c.currentPathobj)].get();
    if (!target)
        return false;
    Transform& car = c.transform();
    glm::vec3 point = target->transform().position();
    point.y = car.position().y;
    const glm::vec3 r = car.inverseTransformPoint(point);
    const float distance = glm::length(r);
    // On the point itself there is no way to steer: the wheels keep their angle.
    if (distance > 1e-6f) {
        const float steer = c.maxSteer * r.x / distance;
        for (WheelCollider* w : {c.wheelFL.get(), c.wheelFR.get()})
            if (w)
                w->steerAngle = steer;
    }
    if (distance > c.distFrompath)
        return false;
    if (++c.currentPathobj < count)
        return false;
    c.currentPathobj = 0;
    return true;
}

/// steerTowardsPath for a car whose steering no one sees (moved along its route out of sight):
/// the same next point and the same answer, its front wheels' steer angles left as they are while
/// the point is well beyond `distFrompath`. For a car at the top of the scene at unit scale the
/// steering's distance, measured in the car's own axes, differs from the level distance by the
/// rounding of a turn alone, far less than the margin kept here.
template <class Car>
bool followPathUnseen(Car& c) {
    const int count = static_cast<int>(c.path.size());
    if (c.currentPathobj < 0 || c.currentPathobj >= count)
        return false;
    const GameObject* target = c.path[static_cast<std::size_t>(c.currentPathobj)].get();
    if (!target)
        return false;
    const Transform& car = c.transform();
    if (!car.parent() && car.localScale() == glm::vec3(1)) {
        const glm::vec3 point = target->transform().position();
        const glm::vec3 at = car.position();
        const float x = point.x - at.x, z = point.z - at.z;
        const float reach = c.distFrompath * 1.001f + 1e-3f;
        if (x * x + z * z > reach * reach && reach > 0)
            return false;
    }
    return steerTowardsPath(c);
}

/// The drive step: measures `currentSpeed` from the rear-left wheel; at or below `topSpeed` (and
/// out of a sector) drives the rear wheels with `maxTorque` and releases all brakes; above it cuts
/// the drive and brakes the rear wheels with `decellerationSpeed2`; in a sector below the top
/// speed changes nothing.
template <class Car>
void driveStep(Car& c) {
    WheelCollider* rearLeft = c.wheelRL.get();
    if (rearLeft)
        c.currentSpeed = measuredSpeed(rearLeft->radius, rearLeft->rpm());
    const std::array<WheelCollider*, 2> rear{rearLeft, c.wheelRR.get()};
    if (c.currentSpeed <= c.topSpeed && !c.inSector) {
        for (WheelCollider* w : rear)
            if (w)
                w->motorTorque = c.reversing ? -c.maxTorque : c.maxTorque;
        brakeAll(c, 0);
    } else if (c.currentSpeed > c.topSpeed) {
        for (WheelCollider* w : rear)
            if (w) {
                w->motorTorque = 0;
                w->brakeTorque = c.decellerationSpeed2;
            }
    }
}

/// The torque limit: the drive torque for the next frame is the car's own below its top speed,
/// 0 above it, with every wheel braked at 200.
template <class Car>
void limitTorque(Car& c, float requiredTorque) {
    if (c.currentSpeed <= c.topSpeed) {
        c.maxTorque = requiredTorque;
    } else {
        c.maxTorque = 0;
        brakeAll(c, kOverSpeedBrake);
    }
}

/// What the three front sensors hit: the object carrying each hit collider's rigid body (or the
/// collider's own object), nullptr for a clear ray (or one whose hit the driver does not brake
/// for, see castFrontSensors).
struct FrontHits {
    GameObject* centre = nullptr;
    GameObject* right = nullptr;
    GameObject* left = nullptr;
};

/// Casts the three front sensors, all of them: from `frontSensorstartpoint` ahead of the car,
/// raised `sensorPlace` on the scene's vertical, the centre one and one `frontSensorSideDist` to
/// each side, all along the car's forward direction, `sensorLength` long. Only hits on objects
/// carrying one of `obstacles` matter to the driver: a ray whose closest hit carries none may
/// come back clear.
template <class Car, std::size_t N>
FrontHits castFrontSensors(const Car& c, PhysicsWorld& world, const std::array<const char*, N>& obstacles) {
    const Transform& car = c.transform();
    const glm::vec3 forward = car.forward();
    const glm::vec3 side = car.right() * c.frontSensorSideDist;
    const glm::vec3 centre =
        car.position() + forward * c.frontSensorstartpoint + glm::vec3(0, c.sensorPlace, 0);
    // Three parallel rays a few metres apart: the world is searched once for all of them, and
    // with nothing the driver brakes for in reach (the road, a barrier) none is cast.
    const glm::vec3 origins[3] = {centre, centre + side, centre - side};
    const glm::vec3 directions[3] = {forward, forward, forward};
    RaycastHit hit[3];
    // They start ahead of the car and look away from it: its own body is left out of the search.
    const unsigned hitMask =
        world.raycastBatchForTags(obstacles, origins, directions, hit, 3, c.sensorLength,
                                  layers::kDefaultRayMask, TriggerQuery::Ignore, c.ownBody());
    FrontHits hits;
    hits.centre = hitMask & 1u ? hit[0].bodyObject : nullptr;
    hits.right = hitMask & 2u ? hit[1].bodyObject : nullptr;
    hits.left = hitMask & 4u ? hit[2].bodyObject : nullptr;
    return hits;
}

/// True when `object` is there and carries one of `tags`.
template <std::size_t N>
bool taggedOneOf(const GameObject* object, const std::array<const char*, N>& tags) {
    if (!object)
        return false;
    for (const char* tag : tags)
        if (object->compareTag(tag))
            return true;
    return false;
}

/// The side rays' rule: either outer ray on an object carrying one of `obstacles` brakes all four
/// wheels with `decellerationSpeed`.
template <class Car, std::size_t N>
void brakeForSideHits(Car& c, const FrontHits& hits, const std::array<const char*, N>& obstacles) {
    if (taggedOneOf(hits.right, obstacles) || taggedOneOf(hits.left, obstacles))
        brakeAll(c, c.decellerationSpeed);
}

/// Start-up shared by the drivers: the path from `PathGroup`, the car's own sound source and the
/// horn clip, each found once.
template <class Car>
void startDriver(Car& c) {
    c.path = pathFrom(c.PathGroup.get());
    c.hornSource_ = c.template getComponent<AudioSource>();
    c.ownBody_ = c.template getComponent<Rigidbody>();
    c.hornClip_ = c.HornSound.empty() ? nullptr : c.platform().audio.clip(c.HornSound);
}

/// Sounds the horn once at full volume on the car's own source when it is armed (a car without
/// a source or clip stays silent), disarms it and has `rearm` called 10 s later. Returns false
/// when the horn was not armed.
template <class Car>
bool honkOnce(Car& c, void (Car::*rearm)()) {
    if (!c.HornPlayBool)
        return false;
    if (AudioSource* source = c.hornSource_.get(); source && c.hornClip_)
        source->playOneShot(c.hornClip_, 1.0f);
    c.invoke(rearm, 10);
    c.HornPlayBool = false;
    return true;
}

}  // namespace tv::wheeldrive
