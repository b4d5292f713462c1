/*
 * Reads the stored flag at start and deactivates its own object unless it is 1.
 */
#include "frontend/HiddenWithoutAds.hpp"

#include "platform/surface/platform.hpp"
#include "state/pref_keys.hpp"

namespace tv {

void HiddenWithoutAds::start() {
    if (platform().store.getInt(keys::playServicescheck) != 1)
        gameObject().setActive(false);
}

}  // namespace tv
