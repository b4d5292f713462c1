/*
 * Turns the trigger zones the car enters into calls on the race controller, chosen by the zone's
 * tag. Both references are looked up once in start(), and a missing one just drops the calls that
 * need it.
 */
#include "circuit/playerController.hpp"

#include "circuit/GamePlay.hpp"
#include "platform/physics/collider.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "state/object_names.hpp"
#include "state/tags.hpp"

namespace tv {

void playerController::describe(TypeBuilder<playerController>& t) {
    t.field("GameScript", &playerController::GameScript)
        .field("carController", &playerController::carController);
}

void playerController::start() {
    GameScript = scene().findObjectOfType<GamePlay>();
    carController = scene().findObjectOfType<VehicleController>();
}

void playerController::onTriggerEnter(Collider& other) {
    GamePlay* race = GameScript.get();
    const GameObject& zone = other.gameObject();
    // Each test on its own, in this order.
    if (race && zone.compareTag(tags::Trigger)) {
        // The name only picks the message: 1 for a right turn, 2 for a left. A zone with any other
        // name shows none.
        if (zone.name() == names::RightTurn)
            race->ShowMessage(1);
        else if (zone.name() == names::LeftTurn)
            race->ShowMessage(2);
    }
    if (race && zone.compareTag(tags::Destination))
        race->MissionComplete();
    if (race && zone.compareTag(tags::Crash))
        race->MissionFailed();
    // Needs no race controller, unlike the tests above.
    if (zone.compareTag(tags::SlowSpeed))
        if (VehicleController* car = carController.get())
            car->increaseSpeed();  // the controller leaves the car as it is
}

}  // namespace tv
