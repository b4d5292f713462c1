#pragma once
#include <vector>

#include "platform/core/component.hpp"
#include "player/lane_choice.hpp"
#include "player/road_watch.hpp"

namespace tv {

class Image;
class RoadGuide;
class VehicleController;

/// Drives the car it sits on as a player would, through the player's own controls: it holds the
/// pedals and the steering (the same input the keys and a gamepad give), taps the nitro and horn
/// buttons on screen, and reads the road as a player sees it: the lanes of the scene's RoadGuide,
/// where the other cars and the hazards are and how fast they move. It keeps to a lane, moves
/// to the lane with the most room ahead when it can get there without touching anything, brakes
/// for what it cannot get round, sounds the horn when boxed in, fires the nitro on an empty
/// road, slows for bends, and passes through the road's gates. It knows nothing of the level's
/// rules or its tables. Works on any car the player drives: a traffic-racer level, a circuit.
class Autopilot : public Behaviour<Autopilot> {
  public:
    static constexpr const char* kTypeName = "Autopilot";
    static void describe(TypeBuilder<Autopilot>& t);

    void start() override;
    void fixedUpdate() override;
    void onDisable() override;

    /// The road to drive; the scene's first RoadGuide when not set.
    Ref<RoadGuide> road;
    /// km/h to cruise at on a clear road; 0 for the car's top speed.
    float cruiseSpeed = 0;
    bool useNitro = true;
    bool useHorn = true;
    /// The buttons a player taps: found at start by their usual names when not set.
    Ref<GameObject> nitroButton;
    Ref<GameObject> hornButton;
    /// The nitro gauge a player watches fill (tagged "NOS"); without one the button is tried
    /// whenever the road is clear.
    Ref<Image> nitroGauge;
    /// Bends are taken at up to this sideways pull, units per second squared.
    float cornering = 7;

    // ---- readings ----
    int lane() const { return lane_; }
    /// What the autopilot last asked for, km/h.
    float targetSpeed() const { return targetSpeed_; }
    float gapAhead() const { return plan_.gapAhead; }
    bool boxedIn() const { return plan_.boxedIn; }
    int nitroTaps() const { return nitroTaps_; }
    int hornTaps() const { return hornTaps_; }

  private:
    void findControls();
    /// The speed the road ahead allows, units per second.
    float cornerSpeed(float s, float speed) const;
    float steerTowards(const glm::vec3& target, float speed) const;
    void useButtons(float speed, float topSpeed, float across, float laneX);
    bool tap(const Ref<GameObject>& button);

    Ref<VehicleController> car_;
    RoadWatch watch_;
    LanePlan plan_;
    std::vector<RoadGate> gates_;
    int lane_ = -1;
    int segment_ = -1;
    float targetSpeed_ = 0;
    float lastNitro_ = -1e9f;
    float lastHorn_ = -1e9f;
    int nitroTaps_ = 0;
    int hornTaps_ = 0;
};

}  // namespace tv
