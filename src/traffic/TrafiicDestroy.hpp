#pragma once
#include "platform/surface/platform.hpp"

namespace tv {

/// Removes a car that has fallen out of the world: once its height is -1000 or less, after the
/// frame's updates, its object is destroyed at the end of that frame.
class TrafiicDestroy : public Behaviour<TrafiicDestroy> {
  public:
    static constexpr const char* kTypeName = "TrafiicDestroy";

    /// The height at or below which the object goes, scene units.
    static constexpr float kFloor = -1000;

    void lateUpdate() override;
};

}  // namespace tv
