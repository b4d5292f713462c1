#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/surface/platform.hpp"
#include "traffic/waypoint_drive.hpp"

namespace tv {

/// A traffic car of the traffic-racer levels, moved along its loop of path points without wheel
/// physics: it eases to its cruising speed, turns smoothly towards the next point, spins its four
/// drawn wheels and stops dead while one of its three forward rays sees a car carrying
/// `AITrafficTag`. It drops its rigid body 3 s after it starts (from then on only this driver
/// moves it), and lane zones retag it "left" or "Traffic" for the horn. Other components stop and
/// restart it through `carSpeeddddd` and `currentSpeed`.
class TrafficController : public Behaviour<TrafficController>, public waypoint::DriverFields {
  public:
    static constexpr const char* kTypeName = "TrafficController";
    static void describe(TypeBuilder<TrafficController>& t);

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

    /// Rebuilds `path` from the active descendants of `PathGroup`.
    void GetPath();
    /// One sensor pass (0.5 s after start, then every 0.3 s).
    void CheckSensors();
    /// One drive step (each frame).
    void Move();
    /// Takes the car's rigid body away (3 s after start).
    void Remove_rigidbody();
    /// Releases the brakes, or while `Colliding` holds, tries again 3 s later.
    void StartMoving();
    /// Sets the cruising speed to 0: the car eases to a stop.
    void Off();

    float carSpeeddddd = 6;  ///< cruising speed, units per second, >= 0
};

}  // namespace tv
