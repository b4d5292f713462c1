#pragma once
#include "platform/surface/platform.hpp"

namespace tv {

class TextLabel3D;

/// The progress counter a circuit-race car carries for the live ranks: `i` counts the progress
/// markers ("WaypointCollider") the car has passed and only grows; traffic is counted by
/// DistanceIncrementPoint instead. The race controller writes the car's rank on its floating
/// label `postionText`.
class CarPositioning : public Behaviour<CarPositioning> {
  public:
    static constexpr const char* kTypeName = "CarPositioning";
    static void describe(TypeBuilder<CarPositioning>& t);

    void onTriggerEnter(Collider& other) override;

    /// Writes `rank` (1st, 2nd ...) on the label; the text is only made again when the rank
    /// changes.
    void showRank(int rank) const;

    Ref<TextLabel3D> postionText;  ///< the car's floating rank label
    int i = 0;                     ///< progress markers passed so far, >= 0

  private:
    mutable int shownRank_ = 0;  ///< the rank on the label, 0 before the first
};

}  // namespace tv
