#pragma once

namespace tv {

struct Platform;

/// Seconds the device buzzes when the player's car crashes.
inline constexpr float kCrashPulseSeconds = 0.25f;

/// A short buzz for a crash of the player's car, when vibration is switched on ("VibrationControl"
/// 0); a device that cannot buzz lets it pass. Called by the car's crash rules.
void vibrateOnCrash(Platform& platform);

}  // namespace tv
