#pragma once
#include "platform/core/component.hpp"

namespace tv {

/// The animation switch of a UI element: while the component is enabled its object pulses,
/// growing by up to scaleAmplitude and fading by up to alphaAmplitude and back, once per
/// period. The renderer multiplies the object's drawn size by scaleFactor() (about its pivot)
/// and its alpha by alphaFactor(). Switched off, both factors are 1. It runs on game time, so it
/// stands still while the game is frozen, unless unscaledTime is set.
class UiAnimation final : public Behaviour<UiAnimation> {
  public:
    static constexpr const char* kTypeName = "UiAnimation";
    static void describe(TypeBuilder<UiAnimation>& t);

    /// Seconds per pulse (> 0). Default 0.8.
    float period() const { return period_; }
    void setPeriod(float seconds);
    /// Extra size at the height of a pulse, a fraction (0.12 = 12 % larger). Default 0.12.
    float scaleAmplitude() const { return scaleAmplitude_; }
    void setScaleAmplitude(float amplitude);
    /// Alpha taken away at the height of a pulse, 0..1 (1 blinks fully out). Default 0.
    float alphaAmplitude() const { return alphaAmplitude_; }
    void setAlphaAmplitude(float amplitude);
    /// Count real time instead of game time (animations on a pause panel). Default off.
    bool unscaledTime() const { return unscaledTime_; }
    void setUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }

    /// Size multiplier now, 1 .. 1 + scaleAmplitude.
    float scaleFactor() const { return 1 + scaleAmplitude_ * strength_; }
    /// Alpha multiplier now, 1 - alphaAmplitude .. 1.
    float alphaFactor() const { return 1 - alphaAmplitude_ * strength_; }
    /// Position in the pulse, 0..1.
    float phase() const { return phase_; }

    void update() override;
    void onEnable() override;
    void onDisable() override;

  private:
    float period_ = 0.8f;
    float scaleAmplitude_ = 0.12f;
    float alphaAmplitude_ = 0;
    bool unscaledTime_ = false;
    float phase_ = 0;
    float strength_ = 0;  ///< 0 at rest .. 1 at the height of a pulse
};

}  // namespace tv
