#pragma once
#include "platform/core/component.hpp"

namespace tv {

/// Hides its object when it starts on a device that cannot show adverts ("playServicescheck" not
/// 1): a rewarded-video button that could never pay is not offered.
class HiddenWithoutAds : public Behaviour<HiddenWithoutAds> {
  public:
    static constexpr const char* kTypeName = "HiddenWithoutAds";
    void start() override;
};

}  // namespace tv
