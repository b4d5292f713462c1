/*
 * Advances a repeating phase each update and derives from it one strength, 0..1, that drives both
 * the size and the alpha factor. Enabling and disabling reset both numbers, so each pulse run
 * starts from rest.
 */
#include "platform/ui/ui_animation.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/time.hpp"

namespace tv {

void UiAnimation::describe(TypeBuilder<UiAnimation>& t) {
    t.property("period", &UiAnimation::period, &UiAnimation::setPeriod)
        .property("scaleAmplitude", &UiAnimation::scaleAmplitude, &UiAnimation::setScaleAmplitude)
        .property("alphaAmplitude", &UiAnimation::alphaAmplitude, &UiAnimation::setAlphaAmplitude)
        .property("unscaledTime", &UiAnimation::unscaledTime, &UiAnimation::setUnscaledTime);
}

void UiAnimation::setPeriod(float seconds) {
    // update() divides by the period, so zero must never be stored.
    if (std::isfinite(seconds) && seconds > 0)
        period_ = seconds;
}

void UiAnimation::setScaleAmplitude(float amplitude) {
    if (std::isfinite(amplitude))
        scaleAmplitude_ = amplitude;
}

void UiAnimation::setAlphaAmplitude(float amplitude) {
    if (std::isfinite(amplitude))
        alphaAmplitude_ = std::clamp(amplitude, 0.0f, 1.0f);
}

void UiAnimation::update() {
    const float dt = unscaledTime_ ? time().unscaledDeltaTime : time().deltaTime;
    phase_ += dt / period_;
    // Keeps only the fraction: 1.05 becomes 0.05, and a long frame spanning several periods still
    // lands within one.
    phase_ -= std::floor(phase_);
    // A raised cosine: starts at rest, peaks mid-period, eases back; no jump at the wrap.
    strength_ = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * phase_);
}

void UiAnimation::onEnable() {
    phase_ = 0;
    strength_ = 0;
}

void UiAnimation::onDisable() {
    phase_ = 0;
    // Zero strength makes both factors exactly 1.
    strength_ = 0;
}

}  // namespace tv
