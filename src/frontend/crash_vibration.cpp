/*
 * Buzzes the device for a crash only while the stored vibration setting is 0.
 */
#include "frontend/crash_vibration.hpp"

#include "platform/surface/platform.hpp"
#include "state/pref_keys.hpp"

namespace tv {

void vibrateOnCrash(Platform& platform) {
    if (platform.store.getInt(keys::VibrationControl) == 0)
        platform.device.vibrate(kCrashPulseSeconds);
}

}  // namespace tv
