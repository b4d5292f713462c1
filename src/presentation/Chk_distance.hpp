#pragma once
#include "platform/core/component.hpp"

namespace tv {

/// A marker on a road's distance check point: it has no behaviour of its own (distances are
/// measured by the race's own trackers).
class Chk_distance : public Behaviour<Chk_distance> {
  public:
    static constexpr const char* kTypeName = "Chk_distance";
    static void describe(TypeBuilder<Chk_distance>& t);
};

}  // namespace tv
