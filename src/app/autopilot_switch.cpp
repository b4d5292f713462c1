/*
 * Keeps the wish for an autopilot across scenes and applies it to whichever player car is there.
 * Switching on and loading a scene both try to attach at once; if the car is missing, `waiting_`
 * makes each frame's start try again until it appears.
 */
#include "app/autopilot_switch.hpp"

#include <memory>

#include "content/player_car.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "player/autopilot.hpp"
#include "player/road_guide.hpp"

namespace tv {

AutopilotSwitch& AutopilotSwitch::of(Engine& engine) {
    if (AutopilotSwitch* known = engine.findSubsystem<AutopilotSwitch>())
        return *known;
    return engine.addSubsystem(std::make_unique<AutopilotSwitch>());
}

void AutopilotSwitch::setOn(Engine& engine, bool on) {
    on_ = on;
    // When `on` is false the short circuit skips attach and also ends any waiting.
    waiting_ = on && !attach(engine.scene());
    if (!on)
        detach(engine.scene());
}

void AutopilotSwitch::onSceneLoaded(Engine&, Scene& scene) {
    waiting_ = on_ && !attach(scene);
}

void AutopilotSwitch::onFrameBegin(Engine& engine) {
    // Looked for only until the car is there: the scene's own start may place it.
    if (waiting_)
        waiting_ = !attach(engine.scene());
}

bool AutopilotSwitch::attach(Scene& scene) {
    VehicleController* car = playerCarOf(scene);
    if (!car)
        return false;
    if (!scene.findObjectOfType<RoadGuide>())
        return true;  // nothing to drive along; the player keeps the wheel
    // An autopilot switched off earlier is still on the car, as detach only disables it, so it is
    // enabled again instead of adding a second one.
    if (Autopilot* pilot = car->getComponent<Autopilot>())
        pilot->setEnabled(true);
    else
        car->gameObject().addComponent<Autopilot>();
    return true;
}

void AutopilotSwitch::detach(Scene& scene) {
    if (VehicleController* car = playerCarOf(scene))
        if (Autopilot* pilot = car->getComponent<Autopilot>())
            pilot->setEnabled(false);
}

}  // namespace tv
