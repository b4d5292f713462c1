/*
 * Carries one level's values to the two places that need them, in two stages: awake fills the
 * controller, and start reaches the tunnel control on the player's car, which has to exist by
 * then.
 */
#include "scenes/traffic_level_settings.hpp"

#include "level/GameMangerScript.hpp"
#include "platform/core/scene.hpp"
#include "traffic/AICarStraightScript.hpp"
#include "traffic/TunnelTrafficControl.hpp"

namespace tv {

void TrafficLevelSettings::describe(TypeBuilder<TrafficLevelSettings>& t) {
    using S = TrafficLevelSettings;
    t.field("useTimer", &S::useTimer)
        .field("timer", &S::timer)
        .field("UseCheckPoints", &S::UseCheckPoints)
        .field("AddBonusTime", &S::AddBonusTime)
        .field("checkpoints", &S::checkpoints)
        .field("CheckPointDetector", &S::CheckPointDetector)
        .field("AiScript", &S::AiScript)
        .field("sky", &S::sky)
        .field("tunnelHill", &S::tunnelHill)
        .field("scenery", &S::scenery);
}

void TrafficLevelSettings::awake() {
    // Has to happen before SkyLighting starts, which reads the skybox's name to choose the light.
    if (sky)
        scene().look.skybox = sky;
    GameMangerScript* level = scene().findObjectOfType<GameMangerScript>();
    if (!level)
        return;
    level->useTimer = useTimer;
    level->timer = timer;
    level->UseCheckPoints = UseCheckPoints;
    level->AddBonusTime = AddBonusTime;
    level->checkpoints = checkpoints;
    level->CheckPointDetector = CheckPointDetector;
    level->AiScript = AiScript;
}

}  // namespace tv

namespace tv {

// Without a controller, a current car or a tunnel control on that car, this does nothing.
void TrafficLevelSettings::start() {
    const GameMangerScript* level = scene().findObjectOfType<GameMangerScript>();
    GameObject* car = level ? level->CurrentPlayerVehicle.get() : nullptr;
    TunnelTrafficControl* tunnel = car ? car->getComponent<TunnelTrafficControl>() : nullptr;
    if (!tunnel)
        return;
    tunnel->parentObj = tunnelHill;
    // Replaces the whole list, so this level's scenery becomes its single entry.
    tunnel->myObjects = {scenery};
}

}  // namespace tv
