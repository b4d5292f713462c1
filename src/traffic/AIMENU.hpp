#pragma once
#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/surface/platform.hpp"
#include "traffic/debug_lines.hpp"
#include "traffic/waypoint_drive.hpp"

namespace tv {

/// The waypoint traffic driver in its light form for the menu scene: the same path, drive step
/// and sensor rule as the level's traffic, with the sensors cast every frame before the drive
/// step, no rigid-body removal and no lane zones. Its cruising speed `carSpeedd` starts at 0, so
/// the scene must give one. The last sensor pass is kept as lines for a debug view.
class AIMENU : public Behaviour<AIMENU>, public waypoint::DriverFields {
  public:
    static constexpr const char* kTypeName = "AIMENU";
    static void describe(TypeBuilder<AIMENU>& t);

    void start() override;
    void update() override;

    /// Rebuilds `path` from the active descendants of `PathGroup`.
    void GetPath();
    /// One sensor pass (each frame), kept for the debug view.
    void CheckSensors();
    /// One drive step (each frame).
    void Move();
    /// Releases the brakes, or while `Colliding` holds, tries again 3 s later.
    void StartMoving();
    /// Sets the cruising speed to 0: the car eases to a stop.
    void Off();

    /// The last sensor pass: the three rays in green, `SensorLength` long, and a red line to the
    /// hit point when one hit. Three or four lines.
    int sensorLines(std::array<DebugLine, 4>& out) const;

    float carSpeedd = 0;  ///< cruising speed, units per second, >= 0

  private:
    waypoint::SensorRays lastPass_;
};

}  // namespace tv
