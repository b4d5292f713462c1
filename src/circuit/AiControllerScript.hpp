#pragma once
#include "platform/surface/platform.hpp"

namespace tv {

class GamePlay;

/// The circuit-race rule of an opponent: reaching the destination first loses the race for the
/// player.
class AiControllerScript : public Behaviour<AiControllerScript> {
  public:
    static constexpr const char* kTypeName = "AiControllerScript";
    static void describe(TypeBuilder<AiControllerScript>& t);

    void start() override;
    void onTriggerEnter(Collider& other) override;

    Ref<GamePlay> GameScript;  ///< the race controller
};

}  // namespace tv
