#pragma once
#include "platform/core/component.hpp"

namespace tv {

/// A loading cover: drawn over its siblings when it starts, gone two seconds later.
class OFFloadingScrn : public Behaviour<OFFloadingScrn> {
  public:
    static constexpr const char* kTypeName = "OFFloadingScrn";
    static void describe(TypeBuilder<OFFloadingScrn>& t) { t.op("OFF_Object", &OFFloadingScrn::OFF_Object); }

    /// Seconds of game time the cover stays.
    static constexpr float kCoverSeconds = 2;

    void start() override;
    /// Hides the cover.
    void OFF_Object();
};

}  // namespace tv
