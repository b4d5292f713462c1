#pragma once
#include "platform/core/component.hpp"
#include "platform/core/scene.hpp"

namespace tv {

/// On the player's car: the physical side of hitting a traffic car. The struck car stops
/// driving, is knocked away with a burst of sparks at the point of impact and is gone 3 s later.
class PlayetCollision : public Behaviour<PlayetCollision> {
  public:
    static constexpr const char* kTypeName = "PlayetCollision";
    static void describe(TypeBuilder<PlayetCollision>& t);

    /// Seconds the sparks and the struck car stay.
    static constexpr float kSparkSeconds = 0.45f;
    static constexpr float kWreckSeconds = 3;

    void onCollisionEnter(const Collision& collision) override;

    Prefab Metal_effectPrefab;  ///< the spark effect, set by the car's template
};

}  // namespace tv
