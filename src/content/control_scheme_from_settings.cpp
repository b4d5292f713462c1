/*
 * Hands the stored steering scheme, 0 by default, to the VehicleController beside it; without one,
 * start() does nothing.
 */
#include "content/control_scheme_from_settings.hpp"

#include "platform/surface/platform.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "state/pref_keys.hpp"

namespace tv {

void ControlSchemeFromSettings::start() {
    if (auto* car = getComponent<VehicleController>())
        car->applyControlScheme(platform().store.getInt(keys::Controls, 0));
}

}  // namespace tv
