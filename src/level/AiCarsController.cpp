/*
 * Looks up the level controller once at start, then reports a failed level to it when the car's
 * trigger meets an object tagged as the destination; other contacts are ignored.
 */
#include "level/AiCarsController.hpp"

#include "level/GameMangerScript.hpp"
#include "platform/physics/collider.hpp"
#include "state/tags.hpp"

namespace tv {

void AiCarsController::describe(TypeBuilder<AiCarsController>& t) {
    t.field("GameManager", &AiCarsController::GameManager);
}

void AiCarsController::start() {
    GameManager = scene().findObjectOfType<GameMangerScript>();
}

void AiCarsController::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(tags::Destination))
        return;
    if (GameMangerScript* level = GameManager.get())
        level->LevelFailedcall();
}

}  // namespace tv
