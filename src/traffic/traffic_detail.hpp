#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/surface/platform.hpp"
#include "traffic/route_profile.hpp"

namespace tv {

class AICarScript;
class Rigidbody;
class WheelCollider;

/// The circuit race's traffic at two levels of detail. A traffic car with the player's car within
/// `nearDistance` ahead of it (`behindNearDistance` behind it), or another racer within
/// `rivalNearDistance`, drives as its AICarScript says, on its wheels, seeing with its sensors.
/// Once the player's car is beyond `farDistance` (behind it: `behindFarDistance`) and every other
/// racer beyond `rivalFarDistance` (and the car stands upright on its route) its body turns
/// kinematic and this moves it along its route instead: at its driver's top speed, gaining it as
/// its drive would, keeping its distance to the car ahead on the same route, on the route's
/// height profile, its wheels shown rolling and steering. A racer coming within its near distance
/// hands it back to its wheels where it stands, at the speed it moves at. The player's distances
/// are for the eyes: a far car looks the same from there. Every view of the player's car looks
/// forward, so a car behind it (beyond `behindAngle` of its heading) is out of sight and needs its
/// wheels only once the player's car is close enough to meet it; one turning round puts a car
/// ahead (within `aheadAngle`) and its longer distance holds at once. The other racers'
/// distances are for their sensors and bodies, which a far car meets as a kinematic body on its
/// route (seen, and hit without yielding); at the race's top speeds the distances take seconds to
/// close.
class TrafficDetail : public Behaviour<TrafficDetail> {
  public:
    static constexpr const char* kTypeName = "TrafficDetail";
    static void describe(TypeBuilder<TrafficDetail>& t);

    void start() override;
    void update() override;

    std::vector<Ref<GameObject>> racers;  ///< the player's car and the opponents
    std::vector<Ref<GameObject>> cars;    ///< the traffic, each with an AICarScript
    /// Which of the racers the player drives (none: every racer counts as another racer).
    Ref<GameObject> player;
    /// The player's car this near (scene units) hands a car back to its wheels.
    float nearDistance = 300;
    /// A car may go far once the player's car is beyond this, scene units (> nearDistance).
    float farDistance = 360;
    /// The player's car this near (scene units) hands a car behind it back to its wheels
    /// (<= nearDistance): in no view of the player's car, only near enough to catch it up.
    float behindNearDistance = 60;
    /// A car behind the player's car may go far once it is beyond this, scene units
    /// (> behindNearDistance, <= farDistance).
    float behindFarDistance = 80;
    /// Degrees (0..180) from the player's car's heading, seen from above, within which a car counts
    /// as ahead of it for coming near: wider than any view's half-width, the chase view's lag in a
    /// spin included.
    float aheadAngle = 105;
    /// Degrees (>= aheadAngle, up to 180) from the player's car's heading beyond which a car counts
    /// as behind it for going far; between the two it keeps its detail.
    float behindAngle = 120;
    /// Another racer this near (scene units) hands a car back to its wheels: the couple of seconds
    /// an opponent at full speed takes to come up to an oncoming car, well before its sensors
    /// reach it.
    float rivalNearDistance = 120;
    /// A car may go far once every other racer is beyond this, scene units (> rivalNearDistance).
    float rivalFarDistance = 150;
    /// Seconds a car drives on its wheels after spawning or coming back before it may go far:
    /// long enough to settle on its springs, whose height it then keeps.
    float settleTime = 1.5f;

    /// True while `car` is moved along its route (see the class note).
    bool isFar(const GameObject& car) const;
    /// Number of cars moved along their routes now.
    int farCount() const;

  private:
    struct Car {
        Ref<GameObject> object;
        Ref<AICarScript> driver;
        Ref<Rigidbody> body;
        Ref<WheelCollider> wheels[4];  ///< front left, front right, rear left, rear right
        int route = -1;                ///< index in routes_
        bool far = false;
        float speed = 0;        ///< far: units per second along its way
        float rideHeight = 0;   ///< far: the origin's height over the route's profile
        float progress = 0;     ///< along its route this frame, scene units
        float across = 0;       ///< to the right of its route's line this frame, scene units
        float wheelRadius = 0;  ///< of its rear wheels, scene units
        float readySince = 0;   ///< game time from which it may go far
        bool fresh = false;     ///< went far this frame, after physics had moved it
        bool leaving = false;   ///< a racer came near: back to its wheels after this frame's move
        float shownRpm = 0;     ///< far: the rate its wheels were last shown rolling at (NaN: none)
        // The racers' distance, bounded between checks (see closeToChange).
        glm::vec3 checkedAt{0};  ///< where it stood at the last check
        double checkedRun = 0;   ///< racerRun_ at the last check
        float slack = 0;         ///< units to spare at the last check before its detail may change
        // This frame's object, driver and body (null for one gone), looked up once a frame.
        GameObject* objectNow = nullptr;
        AICarScript* driverNow = nullptr;
        Rigidbody* bodyNow = nullptr;
        /// True when the car still has its object, driver and body this frame.
        bool live() const { return objectNow && driverNow && bodyNow; }
    };
    struct Route {
        const GameObject* group = nullptr;
        RouteProfile profile;
        std::vector<int> order;  ///< its cars by progress, last first
    };

    int routeOf(const GameObject* group, const std::vector<glm::vec3>& points);
    void sampleRoad(RouteProfile& profile);
    bool mayGoFar(const Car& car, float now) const;
    void goFar(Car& car);
    void goNear(Car& car, float now);
    void measure(Car& car);
    void sortRoute(Route& route);
    /// One frame of `dt` seconds of a far car, behind `ahead` (or none) `gap` units further on.
    void moveAlongRoute(Car& car, const Car* ahead, float gap, float dt);
    /// Follows the racers this frame: their positions and how far the fastest of them went.
    void trackRacers();
    /// Squared distances from a car to the player's car and to the nearest other racer.
    struct Closest {
        float player = 0;  ///< infinity without the player's car
        float rival = 0;   ///< infinity without another racer
        /// The cosine of the angle, seen from above, between the player's car's heading and the
        /// way to the car (1 without the player's car, or one heading straight up or down).
        float bearing = 1;
    };
    Closest closestRacers(const glm::vec3& at) const;
    /// Whether the player's car at `closest` hands a far car back to its wheels.
    bool playerBringsNear(const Closest& closest) const;
    /// Whether the player's car at `closest` lets a near car go far.
    bool playerLetsGoFar(const Closest& closest) const;
    /// False when no racer can have come near enough to `car` (or gone far enough from it) since
    /// its last check to change its detail: then its distances need not be measured this frame.
    bool closeToChange(const Car& car, const glm::vec3& at) const;
    /// Keeps what is to spare after a check at distances `closest` (see closeToChange).
    void rememberCheck(Car& car, const glm::vec3& at, const Closest& closest) const;
    float speedOf(const Car& car) const;
    void showWheels(Car& car);

    std::vector<Car> cars_;
    std::vector<Route> routes_;
    std::vector<glm::vec3> racerAt_;            ///< the racers' positions this frame
    std::vector<const GameObject*> racerSeen_;  ///< the racers whose positions racerAt_ holds
    int playerAt_ = -1;                         ///< the player's car in racerAt_, −1 for none
    glm::vec2 playerHeading_{0};                ///< its heading (x, z) this frame, unit or none
    /// Summed over the frames, how far the racer that went furthest in each frame went: no racer
    /// travelled more between two frames than the difference of its values then. Scene units.
    double racerRun_ = 0;
};

}  // namespace tv
