#pragma once
// The drive step and the sensor pass shared by the waypoint traffic drivers (the level's traffic
// and the menu's). Both drivers carry the same fields under the same names; the steps are written
// once here against those names, and each driver only says which cruising speed it drives at.
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/core/type_info.hpp"
#include "platform/physics/physics_world.hpp"

namespace tv::waypoint {

/// Distance between two points with their heights ignored, scene units.
inline float horizontalDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

/// The heading part of the look rotation from `from` to `to` (the look rotation with its pitch
/// taken out), so the car turns about the vertical axis only. False when `to` lies straight above
/// or below `from` or on it: there is no heading to turn to.
bool headingTowards(const glm::vec3& from, const glm::vec3& to, glm::quat& heading);

/// What a sensor pass saw, for drawing it.
struct SensorRays {
    glm::vec3 origin{0};
    glm::vec3 directions[3]{};  ///< forward, then the two side rays, as cast (not normalised)
    int firstHitRay = -1;       ///< index of the ray that hit, -1 when none did
    glm::vec3 hitPoint{0};
};

/// The fields every waypoint driver carries, by the names scenes and other components use. The
/// cruising speed is each driver's own field.
struct DriverFields {
    std::vector<Ref<GameObject>> path;         ///< the points driven through, in order
    Ref<GameObject> PathGroup;                 ///< parent of the path points
    bool ApplyBrakes = false;                  ///< an obstacle is in view: the car stands
    int currentPathObject = 0;                 ///< index in `path` of the point driven towards
    int RestartingPoint = 0;                   ///< index the car jumps back to after the last point
    float currentSpeed = 0;                    ///< speed driven this frame, units per second
    float damping = 1;                         ///< turning rate factor, per second
    float SensorLength = 6;                    ///< ray length, units; also the acceleration factor
    float LeftAndRightSensorAnglesss = 0.15f;  ///< x offset of the side rays' directions
    std::vector<Ref<GameObject>> Wheel;        ///< the four drawn wheels (entries 0..3 spin)
    std::string AITrafficTag;                  ///< tag of what the sensors brake for
    bool Colliding = false;                    ///< holds the brakes on through clear passes
    float DistanceFromWaypoint = 5;            ///< horizontal reach of a path point, units

  protected:
    template <class Driver>
    friend void driveStep(Driver& d, float cruise, float dt);
    template <class Driver>
    friend SensorRays sensorPass(Driver& d, PhysicsWorld& world);

    float WheelRotatingSpeed = 0;  ///< wheel spin rate; the wheels turn 100 × this, degrees per second
    glm::vec3 Raycast2Direction{0};
    glm::vec3 Raycast3Direction{0};
};

/// Lists the shared fields in the table of driver class `T`, with its cruising speed `speedName`
/// after `RestartingPoint`, as the drivers declare them.
template <class T>
void describeDriverFields(TypeBuilder<T>& t, const char* speedName, float T::*speed) {
    auto shared = [&t]<class M>(const char* name, M DriverFields::*member) {
        t.field(name, static_cast<M T::*>(member));
    };
    shared("path", &DriverFields::path);
    shared("PathGroup", &DriverFields::PathGroup);
    shared("ApplyBrakes", &DriverFields::ApplyBrakes);
    shared("currentPathObject", &DriverFields::currentPathObject);
    shared("RestartingPoint", &DriverFields::RestartingPoint);
    t.field(speedName, speed);
    shared("currentSpeed", &DriverFields::currentSpeed);
    shared("damping", &DriverFields::damping);
    shared("SensorLength", &DriverFields::SensorLength);
    shared("LeftAndRightSensorAnglesss", &DriverFields::LeftAndRightSensorAnglesss);
    shared("Wheel", &DriverFields::Wheel);
    shared("AITrafficTag", &DriverFields::AITrafficTag);
    shared("Colliding", &DriverFields::Colliding);
    shared("DistanceFromWaypoint", &DriverFields::DistanceFromWaypoint);
}

/// One drive step (each frame) of a waypoint driver at cruising speed `cruise`, units per second,
/// over `dt` seconds of game time. Reaching the last point puts the car back at `RestartingPoint`.
template <class Driver>
void driveStep(Driver& d, float cruise, float dt) {
    static_assert(std::is_base_of_v<DriverFields, Driver>);
    const int count = static_cast<int>(d.path.size());
    if (d.currentPathObject < 0 || d.currentPathObject >= count)
        return;  // no path, or a starting index outside it: the car stands
    Transform& car = d.transform();
    GameObject* target = d.path[static_cast<std::size_t>(d.currentPathObject)].get();
    if (!target)
        return;
    glm::vec3 position = car.position();
    // The point is read once a step: nothing below moves it, and most steps keep the same one.
    glm::vec3 point = target->transform().position();
    if (horizontalDistance(position, point) <= d.DistanceFromWaypoint) {
        if (++d.currentPathObject >= count) {
            d.currentPathObject = d.RestartingPoint >= 0 && d.RestartingPoint < count ? d.RestartingPoint : 0;
            if (GameObject* restart = d.path[static_cast<std::size_t>(d.currentPathObject)].get()) {
                position = restart->transform().position();  // height included
                car.setPosition(position);
            }
        }
        target = d.path[static_cast<std::size_t>(d.currentPathObject)].get();
        if (!target)
            return;
        point = target->transform().position();
    }

    if (d.ApplyBrakes) {
        d.currentSpeed = 0;  // an instant stop; the wheels stand still
    } else {
        // One turn about x for all four wheels: rotating each by the same angle about its own x.
        const float spin = d.WheelRotatingSpeed * 100 * dt;
        if (spin != 0) {
            const glm::quat turn = glm::angleAxis(glm::radians(spin), glm::vec3(1, 0, 0));
            const std::size_t wheels = d.Wheel.size() < 4 ? d.Wheel.size() : 4;
            for (std::size_t i = 0; i < wheels; ++i)
                if (GameObject* wheel = d.Wheel[i].get())
                    wheel->transform().setLocalRotation(wheel->transform().localRotation() * turn);
        }
        d.currentSpeed += (cruise - d.currentSpeed) * clamp01(dt * d.SensorLength / 15);
    }

    position = moveTowards(position, {point.x, position.y, point.z}, d.currentSpeed * dt);
    d.WheelRotatingSpeed += (cruise - d.WheelRotatingSpeed) * clamp01(d.currentSpeed);

    glm::quat heading;
    if (headingTowards(position, point, heading))
        car.setPositionAndRotation(position, slerpClamped(car.rotation(), heading, dt * d.damping));
    else
        car.setPosition(position);
}

/// One sensor pass: three rays of `SensorLength` from the car's position, forward and with
/// `LeftAndRightSensorAnglesss` added to and taken from the forward direction's x (the scene's x,
/// whatever the heading), stopping at the first that hits. A hit on a car tagged `AITrafficTag`
/// brakes; a hit on anything else leaves the brakes as they are; no hit at all releases them
/// unless `Colliding` holds them.
template <class Driver>
SensorRays sensorPass(Driver& d, PhysicsWorld& world) {
    SensorRays rays;
    Transform& car = d.transform();
    const glm::vec3 forward = car.forward();
    d.Raycast2Direction = forward + glm::vec3(d.LeftAndRightSensorAnglesss, 0, 0);
    d.Raycast3Direction = forward - glm::vec3(d.LeftAndRightSensorAnglesss, 0, 0);
    rays.origin = car.position();
    rays.directions[0] = forward;
    rays.directions[1] = d.Raycast2Direction;
    rays.directions[2] = d.Raycast3Direction;
    // The three rays leave from one point: the world is searched once for all of them, and the
    // first of them (in order) that hits is the one that counts.
    const glm::vec3 origins[3] = {rays.origin, rays.origin, rays.origin};
    RaycastHit hits[3];
    const unsigned hitMask = world.raycastBatch(origins, rays.directions, hits, 3, d.SensorLength);
    for (int i = 0; i < 3 && rays.firstHitRay < 0; ++i)
        if (hitMask >> i & 1u) {
            rays.firstHitRay = i;
            rays.hitPoint = hits[i].point;
        }
    if (rays.firstHitRay >= 0) {
        const RaycastHit& hit = hits[static_cast<std::size_t>(rays.firstHitRay)];
        if (hit.bodyObject && hit.bodyObject->compareTag(d.AITrafficTag))
            d.ApplyBrakes = true;
    } else if (!d.Colliding) {
        d.ApplyBrakes = false;
    }
    return rays;
}

}  // namespace tv::waypoint
