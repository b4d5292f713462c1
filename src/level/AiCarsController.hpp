#pragma once
#include "platform/core/component.hpp"

namespace tv {

class GameMangerScript;

/// On a race level's rival car: a rival that reaches the destination fails the player's level
/// (unless the player's completion panel is already up).
class AiCarsController : public Behaviour<AiCarsController> {
  public:
    static constexpr const char* kTypeName = "AiCarsController";
    static void describe(TypeBuilder<AiCarsController>& t);

    void start() override;
    void onTriggerEnter(Collider& other) override;

    Ref<GameMangerScript> GameManager;  ///< the scene's level controller, found at start
};

}  // namespace tv
