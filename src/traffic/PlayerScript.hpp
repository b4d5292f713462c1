#pragma once
#include <vector>

#include "platform/surface/platform.hpp"

namespace tv {

/// Tracks an object's progress along a path: `Target` is the next point to reach, and each frame
/// that the object is within `DstanceFromPoint` of it the next point takes its place, until the
/// last point, which stays the target for good.
class PlayerScript : public Behaviour<PlayerScript> {
  public:
    static constexpr const char* kTypeName = "PlayerScript";
    static void describe(TypeBuilder<PlayerScript>& t);

    void start() override;
    void update() override;

    /// The progress step (each frame).
    void NextPoint();

    std::vector<Ref<GameObject>> path;  ///< the path points, in order
    Ref<GameObject> PathGroup;          ///< parent of the path points
    Ref<GameObject> Target;             ///< the next point to reach
    int counter = 0;                    ///< index of `Target` in `path`
    float DstanceFromPoint = 1;         ///< distance at which `Target` counts as reached, units
};

}  // namespace tv
