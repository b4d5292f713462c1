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
    if (on)
        attach(engine.scene());
    else
        detach(engine.scene());
}

void AutopilotSwitch::onSceneLoaded(Engine&, Scene& scene) {
    if (on_)
        attach(scene);
}

void AutopilotSwitch::attach(Scene& scene) {
    VehicleController* car = playerCarOf(scene);
    if (!car || !scene.findObjectOfType<RoadGuide>())
        return;
    if (Autopilot* pilot = car->getComponent<Autopilot>())
        pilot->setEnabled(true);
    else
        car->gameObject().addComponent<Autopilot>();
}

void AutopilotSwitch::detach(Scene& scene) {
    if (VehicleController* car = playerCarOf(scene))
        if (Autopilot* pilot = car->getComponent<Autopilot>())
            pilot->setEnabled(false);
}

}  // namespace tv
