#pragma once
#include "platform/core/component.hpp"

namespace tv {

/// A marker a level scene may carry next to its control settings. It holds nothing and does
/// nothing: how sharply the car answers the controls belongs to the car itself.
class PlayerControllsSensitivity : public Behaviour<PlayerControllsSensitivity> {
  public:
    static constexpr const char* kTypeName = "PlayerControllsSensitivity";
    static void describe(TypeBuilder<PlayerControllsSensitivity>& t);
};

}  // namespace tv
