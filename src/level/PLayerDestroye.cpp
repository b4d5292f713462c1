/*
 * Watches the car's world height each frame; leaving the open range between the limits fails the
 * level, then destroys the car.
 */
#include "level/PLayerDestroye.hpp"

#include "level/GameMangerScript.hpp"

namespace tv {

void PLayerDestroye::describe(TypeBuilder<PLayerDestroye>& t) {
    t.field("GameManager", &PLayerDestroye::GameManager);
}

void PLayerDestroye::start() {
    GameManager = scene().findObjectOfType<GameMangerScript>();
}

void PLayerDestroye::update() {
    if (gameObject().destroyPending())
        return;
    const float height = transform().position().y;
    // A NaN height fails both comparisons, so it counts as gone too.
    if (height > kLowest && height < kHighest)
        return;
    if (GameMangerScript* level = GameManager.get())
        level->LevelFailedcall();
    gameObject().destroy();  // so that this happens once
}

}  // namespace tv
