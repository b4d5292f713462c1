#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/vehicle/waypoint_container.hpp"

namespace tv {

class BrakeZone;
class VehicleController;

/// Drives the VehicleController on its object along a waypoint route. A point counts as passed
/// once the car is within reach of it or beyond it along the route, so a car that runs wide never
/// turns back for it; the car steers at a point on the route a little ahead of itself, and plans
/// its speed from the bends ahead and the brake zones it is in. The car's can-control switch
/// still applies.
class ComputerDriver : public Behaviour<ComputerDriver> {
  public:
    static constexpr const char* kTypeName = "ComputerDriver";
    static void describe(TypeBuilder<ComputerDriver>& t);

    Ref<WaypointContainer> waypointsContainer;  ///< the route; none: the car stands
    bool reversePath = false;                   ///< drive the route from its last point to its first
    int currentWaypoint = 0;                    ///< index of the point driven at
    float waypointReach = 9;                    ///< scene units: a point counts as passed this close
    float cornerSpeed = 60;                     ///< km/h: the slowest it takes any bend, and its speed
                                                ///< when pointing 45 degrees or more off its line
    float cornerGrip = 7;                       ///< m/s², 2..15: sideways pull it takes the bends with
    float pace = 1;                             ///< 0.5..1: share of the car's top speed it drives at
    float lookAhead = 8;                        ///< metres, 2..40: how far ahead on the route it steers
                                                ///< at a standstill (more with speed)

    /// The speed the driver is aiming for now, km/h.
    float targetSpeed() const { return targetSpeed_; }
    /// Laps of the route completed (the index wrapped round).
    int laps() const { return laps_; }

    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(class Collider& other) override;
    void onTriggerExit(class Collider& other) override;

  private:
    /// The neighbours of route point `index` (0..count - 1) in the driving direction. The first point of the
    /// route has no real point before it until the car has come round to it again: the place the
    /// car set off from stands in.
    struct Leg {
        glm::vec3 from, to, after;
    };
    Leg legInto(const WaypointContainer::Points& route, int index) const;
    int stepFrom(int index, int count) const;
    void advance(int count);
    /// True when the car, `offset` from the end of `leg` (seen from above), is beyond that point.
    bool beyond(const Leg& leg, const glm::vec3& offset);
    /// Moves on past every point the car has reached or gone beyond; returns the leg into the
    /// point it drives at then (the steering reads the same leg).
    Leg passReachedPoints(const WaypointContainer::Points& route, int count);
    /// The point `distance` on along the route from the car's place on `leg`, the leg into the
    /// point driven at.
    glm::vec3 steeringTarget(const WaypointContainer::Points& route, const Leg& leg, int count,
                             float distance) const;
    /// The plan ahead along `points`, the points of `route`.
    float bendLimit(const WaypointContainer& route, const WaypointContainer::Points& points, int count,
                    float maxSpeed);
    float zoneLimit();
    void measureBends(const WaypointContainer& route, const WaypointContainer::Points& points, int count);
    /// Brings the squared speed each bend can be taken at up to date with cornerGrip and
    /// cornerSpeed, the settings it follows from.
    void measureBendSpeeds();

    Ref<VehicleController> car_;
    std::vector<Ref<BrakeZone>> zones_;
    glm::vec3 setOffFrom_{0};        ///< where the car stood when it started
    std::vector<float> bendRadius_;  ///< metres, per route point: the radius of the turn there
    /// Per route point, where it lies seen from above (metres), measured with the bends: the
    /// plan ahead reads it every step instead of each point's transform.
    std::vector<glm::vec3> flatPoints_;
    /// Per route point, metres seen from above to the next point along the route's own order
    /// (the last to the first): the plan ahead adds these up.
    std::vector<float> legLengths_;
    const WaypointContainer* measuredRoute_ = nullptr;  ///< the route the three above belong to
    /// Per route point, the square of the speed (m/s) its bend can be taken at, for the settings
    /// below (NaN before the first measure).
    std::vector<float> bendSpeeds2_;
    float bendSpeedsGrip_ = 0, bendSpeedsSlowest_ = 0;
    bool bendSpeedsMeasured_ = false;
    /// The bisector of the leg last asked about (see beyond), and that leg.
    Leg bisectorLeg_{};
    glm::vec3 bisector_{0};
    bool bisectorKnown_ = false;
    float targetSpeed_ = 0;
    int laps_ = 0;
};

}  // namespace tv
