#pragma once
#include "platform/core/subsystem.hpp"

namespace tv {

class Engine;
class Scene;

/// Puts the autopilot in the driver's seat: while on, the player's car of every scene that has
/// a road to drive (a RoadGuide) gets an Autopilot as the scene loads, and the car of the scene
/// running when it is switched on gets one at once. Switched off, the autopilot leaves the car and
/// lets go of the controls. A scene whose car comes later (a race places it as it starts) gets its
/// autopilot on the first frame that car is there.
class AutopilotSwitch final : public Subsystem {
  public:
    /// The switch of `engine`, added to it on first use.
    static AutopilotSwitch& of(Engine& engine);

    void setOn(Engine& engine, bool on);
    bool on() const { return on_; }

    void onSceneLoaded(Engine& engine, Scene& scene) override;
    void onFrameBegin(Engine& engine) override;

  private:
    /// True when the scene's car has its autopilot, or the scene has no road to drive.
    static bool attach(Scene& scene);
    static void detach(Scene& scene);
    bool on_ = false;
    bool waiting_ = false;  ///< on, and the scene's car not placed yet
};

}  // namespace tv
