#pragma once
#include "platform/surface/platform.hpp"

namespace tv {

/// A progress marker for traffic in the circuit race: a collider tagged "Traffic" entering its
/// volume adds 1 to the progress counter of the CarPositioning on that collider's object.
class DistanceIncrementPoint : public Behaviour<DistanceIncrementPoint> {
  public:
    static constexpr const char* kTypeName = "DistanceIncrementPoint";

    void onTriggerEnter(Collider& other) override;
};

}  // namespace tv
