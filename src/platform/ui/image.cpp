/*
 * Exposes an image's fill, sprite, touch catching and opacity as named properties, and keeps the
 * fill fraction within 0..1.
 */
#include "platform/ui/image.hpp"

#include <algorithm>
#include <cmath>

namespace tv {

void Image::describe(TypeBuilder<Image>& t) {
    t.property("fillAmount", &Image::fillAmount, &Image::setFillAmount)
        .property("sprite", &Image::sprite, &Image::setSprite)
        .property("raycastTarget", &Image::raycastTarget, &Image::setRaycastTarget)
        .property(
            "alpha", [](const Image& i) { return i.color().a; },
            [](Image& i, float a) {
                i.setColor({i.color().r, i.color().g, i.color().b, a});
            });
}

void Image::setFillAmount(float amount) {
    // NaN is tested first because std::clamp would let it through; infinities clamp to an end.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace tv
