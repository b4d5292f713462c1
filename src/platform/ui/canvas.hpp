#pragma once
#include <glm/glm.hpp>

#include "platform/core/component.hpp"

namespace tv {

/// How a canvas turns reference pixels into screen pixels.
enum class CanvasScaleMode {
    ConstantPixelSize,    ///< a fixed factor (constantScale), whatever the window size
    ScaleWithScreenSize,  ///< grows and shrinks with the window against the reference resolution
};

/// The root of a screen-space UI tree. Its rectangle is the whole window; the rectangles of the
/// objects below it are laid out in reference pixels and scaled to the window, so a layout made
/// for the reference resolution works at any window size and aspect. Canvases draw in ascending
/// sort order (ties: hierarchy order), so a higher sort order is on top. A canvas below another
/// canvas is laid out as part of its parent's tree.
class Canvas final : public Behaviour<Canvas> {
  public:
    static constexpr const char* kTypeName = "Canvas";
    static void describe(TypeBuilder<Canvas>& t);

    /// The resolution the layout is authored for, pixels (each at least 1); default 1280 x 720.
    glm::vec2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(glm::vec2 pixels);
    /// 0 scales by the window's width, 1 by its height, values between blend the two
    /// logarithmically (0.5: a window twice as wide and half as tall keeps scale 1). Clamped to 0..1.
    float matchWidthOrHeight() const { return match_; }
    void setMatchWidthOrHeight(float match);
    CanvasScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(CanvasScaleMode mode) { scaleMode_ = mode; }
    /// Screen pixels per reference pixel in ConstantPixelSize mode (> 0); default 1.
    float constantScale() const { return constantScale_; }
    void setConstantScale(float scale);
    /// Drawing order among canvases; higher draws later, on top. Default 0.
    int sortOrder() const { return sortOrder_; }
    void setSortOrder(int order) { sortOrder_ = order; }

    /// Screen pixels per reference pixel for a window of `screenSize` pixels.
    float scaleFor(glm::vec2 screenSize) const;

    void onEnable() override;
    void onDisable() override;

  private:
    glm::vec2 referenceResolution_{1280, 720};
    float match_ = 0.5f;
    CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
    float constantScale_ = 1;
    int sortOrder_ = 0;
};

}  // namespace tv
