/*
 * Keeps a canvas's scaling settings usable and turns a screen size into one scale factor. The
 * setters replace unusable numbers, so scaleFor can divide and take logarithms without checking
 * them again. While enabled, the canvas is registered with the engine's UiSystem, if there is one.
 */
#include "platform/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/ui/ui_system.hpp"

namespace tv {

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.property("sortOrder", &Canvas::sortOrder, &Canvas::setSortOrder)
        .property("matchWidthOrHeight", &Canvas::matchWidthOrHeight, &Canvas::setMatchWidthOrHeight)
        .property(
            "referenceWidth", [](const Canvas& c) { return c.referenceResolution().x; },
            [](Canvas& c, float w) {
                c.setReferenceResolution({w, c.referenceResolution().y});
            })
        .property(
            "referenceHeight", [](const Canvas& c) { return c.referenceResolution().y; },
            [](Canvas& c, float h) {
                c.setReferenceResolution({c.referenceResolution().x, h});
            });
}

void Canvas::setReferenceResolution(glm::vec2 pixels) {
    // A zero or broken reference would turn every rectangle into infinities.
    auto sane = [](float v) { return std::isfinite(v) ? std::max(v, 1.0f) : 1.0f; };
    // Each axis ends up finite and at least 1: 0, 0.5 and NaN all become 1.
    referenceResolution_ = {sane(pixels.x), sane(pixels.y)};
}

void Canvas::setMatchWidthOrHeight(float match) {
    match_ = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.5f;
}

void Canvas::setConstantScale(float scale) {
    constantScale_ = std::isfinite(scale) && scale > 0 ? scale : 1.0f;
}

float Canvas::scaleFor(glm::vec2 screenSize) const {
    if (scaleMode_ == CanvasScaleMode::ConstantPixelSize)
        return constantScale_;
    // Screen sizes below 1 count as 1, which keeps the ratio above zero and its logarithm finite.
    // With a 1000 by 1000 reference, a 2000 by 500 screen gives w = 2 and h = 0.5; match 0 then
    // returns 2, match 1 returns 0.5, and match 0.5 returns 1.
    const float w = std::max(screenSize.x, 1.0f) / referenceResolution_.x;
    const float h = std::max(screenSize.y, 1.0f) / referenceResolution_.y;
    // Blending in log space makes "twice as wide, half as tall" come out even at match 0.5.
    return std::exp2(std::log2(w) * (1 - match_) + std::log2(h) * match_);
}

void Canvas::onEnable() {
    if (auto* ui = engine().findSubsystem<UiSystem>())
        ui->registerCanvas(*this);
}

void Canvas::onDisable() {
    if (auto* ui = engine().findSubsystem<UiSystem>())
        ui->unregisterCanvas(*this);
}

}  // namespace tv
