#pragma once
#include <vector>

#include "platform/core/component.hpp"

namespace tv {

class AICarStraightScript;

/// On the root of one level of a level scene: the values of that level the scene's controller
/// works with (its time limit, checkpoint path and rivals). The controller activates the level it
/// plays before it starts; on waking, this hands the level's values over to it.
class TrafficLevelSettings : public Behaviour<TrafficLevelSettings> {
  public:
    static constexpr const char* kTypeName = "TrafficLevelSettings";
    static void describe(TypeBuilder<TrafficLevelSettings>& t);

    void awake() override;

    bool useTimer = false;
    float timer = 0;  ///< seconds
    bool UseCheckPoints = false;
    float AddBonusTime = 0;  ///< seconds per checkpoint
    Ref<GameObject> checkpoints;
    std::vector<Ref<GameObject>> CheckPointDetector;
    std::vector<Ref<AICarStraightScript>> AiScript;
};

}  // namespace tv
