#pragma once
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace tv {

class BrakeZone;
class VehicleController;
class WaypointContainer;

/// Drives the VehicleController on its object along a waypoint route: steers at the current
/// waypoint, moves on to the next one when close, slows for sharp turns and inside brake zones.
/// The car's can-control switch still applies.
class ComputerDriver : public Behaviour<ComputerDriver> {
  public:
    static constexpr const char* kTypeName = "ComputerDriver";
    static void describe(TypeBuilder<ComputerDriver>& t);

    Ref<WaypointContainer> waypointsContainer;  ///< the route; none: the car stands
    bool reversePath = false;                   ///< drive the route from its last point to its first
    int currentWaypoint = 0;                    ///< index of the point driven at
    float waypointReach = 9;                    ///< scene units: a point counts as passed this close
    float cornerSpeed = 60;                     ///< km/h through a right-angle turn

    /// The speed the driver is aiming for now, km/h.
    float targetSpeed() const { return targetSpeed_; }
    /// Laps of the route completed (the index wrapped round).
    int laps() const { return laps_; }

    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(class Collider& other) override;
    void onTriggerExit(class Collider& other) override;

  private:
    void advance(int count);
    float zoneLimit();

    Ref<VehicleController> car_;
    std::vector<Ref<BrakeZone>> zones_;
    float targetSpeed_ = 0;
    int laps_ = 0;
};

}  // namespace tv
