#pragma once
#include "platform/surface/platform.hpp"

namespace tv {

/// The progress counter a circuit-race car carries for the live ranks: `i` counts the progress
/// markers the car has passed and only grows. Traffic raises it through DistanceIncrementPoint.
///
/// Only the counter is here so far: the circuit race's own work on this component (its floating
/// rank label and the markers it counts itself) comes with the circuit race.
class CarPositioning : public Behaviour<CarPositioning> {
  public:
    static constexpr const char* kTypeName = "CarPositioning";
    static void describe(TypeBuilder<CarPositioning>& t);

    int i = 0;  ///< progress markers passed so far, >= 0
};

}  // namespace tv
