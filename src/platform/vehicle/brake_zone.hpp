#pragma once
#include "platform/core/component.hpp"

namespace tv {

/// A stretch where computer drivers slow down (before a hairpin, a narrow bridge). Sits on an
/// object with a trigger collider; a ComputerDriver inside it keeps below targetSpeed.
class BrakeZone : public Behaviour<BrakeZone> {
  public:
    static constexpr const char* kTypeName = "BrakeZone";
    static void describe(TypeBuilder<BrakeZone>& t) { t.field("targetSpeed", &BrakeZone::targetSpeed); }
    float targetSpeed = 50;  ///< km/h
};

}  // namespace tv
