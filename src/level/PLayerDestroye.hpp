#pragma once
#include "platform/core/component.hpp"

namespace tv {

class GameMangerScript;

/// On the player's car: a car that has left the world (fallen to a height of -500 or flung up to
/// 1000) fails the level once and is removed.
class PLayerDestroye : public Behaviour<PLayerDestroye> {
  public:
    static constexpr const char* kTypeName = "PLayerDestroye";
    static void describe(TypeBuilder<PLayerDestroye>& t);

    /// World heights, scene units, at or beyond which the car counts as gone.
    static constexpr float kLowest = -500;
    static constexpr float kHighest = 1000;

    void start() override;
    void update() override;

    Ref<GameMangerScript> GameManager;  ///< the scene's level controller, found at start
};

}  // namespace tv
