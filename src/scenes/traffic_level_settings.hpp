#pragma once
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/material.hpp"

namespace tv {

class AICarStraightScript;

/// On the root of one level of a level scene: the values of that level the scene's controller
/// works with (its time limit, checkpoint path and rivals) and its own sky. The controller
/// activates the level it plays before it starts; on waking, this hands the level's values over to
/// it. When everything has been made, it shows the player's car this level's tunnel: the hill its
/// tunnel control lets the car through and the scenery it hides inside.
class TrafficLevelSettings : public Behaviour<TrafficLevelSettings> {
  public:
    static constexpr const char* kTypeName = "TrafficLevelSettings";
    static void describe(TypeBuilder<TrafficLevelSettings>& t);

    void awake() override;
    void start() override;

    bool useTimer = false;
    float timer = 0;  ///< seconds
    bool UseCheckPoints = false;
    float AddBonusTime = 0;  ///< seconds per checkpoint
    Ref<GameObject> checkpoints;
    std::vector<Ref<GameObject>> CheckPointDetector;
    std::vector<Ref<AICarStraightScript>> AiScript;
    MaterialPtr sky;  ///< the level's own sky; none keeps the scene's
    Ref<GameObject> tunnelHill;
    Ref<GameObject> scenery;
};

}  // namespace tv
