#pragma once
#include "platform/core/subsystem.hpp"

namespace tv {

class Engine;
class Scene;

/// Puts the autopilot in the driver's seat: while on, the player's car of every scene that has
/// a road to drive (a RoadGuide) gets an Autopilot as the scene loads, and the car of the scene
/// running when it is switched on gets one at once. Switched off, the autopilot leaves the car and
/// lets go of the controls.
class AutopilotSwitch final : public Subsystem {
  public:
    /// The switch of `engine`, added to it on first use.
    static AutopilotSwitch& of(Engine& engine);

    void setOn(Engine& engine, bool on);
    bool on() const { return on_; }

    void onSceneLoaded(Engine& engine, Scene& scene) override;

  private:
    static void attach(Scene& scene);
    static void detach(Scene& scene);
    bool on_ = false;
};

}  // namespace tv
