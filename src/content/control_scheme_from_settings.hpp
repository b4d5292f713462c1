#pragma once
#include "platform/core/component.hpp"

namespace tv {

/// Sits on a car beside its VehicleController and, when the car starts, hands it the steering
/// scheme stored under "Controls" (0 buttons, 1 steering wheel, 2 tilt; other values change
/// nothing), as a car of this game does on its own.
class ControlSchemeFromSettings : public Behaviour<ControlSchemeFromSettings> {
  public:
    static constexpr const char* kTypeName = "ControlSchemeFromSettings";
    void start() override;
};

}  // namespace tv
