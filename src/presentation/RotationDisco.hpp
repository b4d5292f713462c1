#pragma once
#include "platform/core/component.hpp"

namespace tv {

/// A marker on a showroom's light rig: it has no behaviour of its own (the lights that turn do
/// it with Rotate).
class RotationDisco : public Behaviour<RotationDisco> {
  public:
    static constexpr const char* kTypeName = "RotationDisco";
    static void describe(TypeBuilder<RotationDisco>& t);
};

}  // namespace tv
