#pragma once
#include <string>

#include "platform/core/component.hpp"
#include "platform/ui/color.hpp"

namespace tv {

/// How much of an image is drawn, by fillAmount.
enum class FillMethod {
    None,        ///< drawn whole; fillAmount is kept but not shown
    Horizontal,  ///< from the left edge to the right
    Vertical,    ///< from the bottom edge up
    Radial,      ///< a sweep clockwise from twelve o'clock (gauges)
};

/// A coloured rectangle, optionally a named sprite, filling its object's rectangle. The
/// component's enabled switch shows and hides it; a hidden image takes no touches.
class Image final : public Behaviour<Image> {
  public:
    static constexpr const char* kTypeName = "Image";
    static void describe(TypeBuilder<Image>& t);

    /// Tint, multiplied with the sprite (or the colour itself without one). Default white.
    const Color& color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }
    /// Part drawn, 0 (nothing) .. 1 (all); every write is clamped to that range, a value that is
    /// not a number reads 0.
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod method) { fillMethod_ = method; }
    /// Name of the sprite the renderer draws; empty draws a plain rectangle of the tint.
    const std::string& sprite() const { return sprite_; }
    void setSprite(std::string name) { sprite_ = std::move(name); }
    /// Whether the image catches touches (and so blocks buttons drawn before it). Default on.
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool catches) { raycastTarget_ = catches; }

  private:
    Color color_ = colors::kWhite;
    float fillAmount_ = 1;
    FillMethod fillMethod_ = FillMethod::None;
    std::string sprite_;
    bool raycastTarget_ = true;
};

}  // namespace tv
