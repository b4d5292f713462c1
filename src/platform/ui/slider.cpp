#include "platform/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/image.hpp"

namespace tv {

void Slider::describe(TypeBuilder<Slider>& t) {
    t.property("value", &Slider::value, &Slider::setValue)
        .property("minValue", &Slider::minValue, &Slider::setMinValue)
        .property("maxValue", &Slider::maxValue, &Slider::setMaxValue)
        .property("wholeNumbers", &Slider::wholeNumbers, &Slider::setWholeNumbers);
}

void Slider::setMinValue(float min) {
    setRange(min, std::max(min, max_));
}

void Slider::setMaxValue(float max) {
    setRange(min_, max);
}

void Slider::setRange(float min, float max) {
    if (!std::isfinite(min))
        min = min_;
    if (!std::isfinite(max))
        max = max_;
    min_ = min;
    max_ = std::max(min, max);
    store(value_, true);
}

void Slider::setWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    store(value_, true);
}

void Slider::setValue(float value) {
    store(value, true);
}

void Slider::setValueWithoutNotify(float value) {
    store(value, false);
}

float Slider::normalizedValue() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

void Slider::addListener(std::function<void(float)> handler) {
    if (handler)
        listeners_.push_back(std::move(handler));
}

void Slider::setFillImage(Image* image) {
    fillImage_ = image;
    if (image)
        image->setFillAmount(normalizedValue());
}

float Slider::sanitized(float value) const {
    if (std::isnan(value))
        return min_;
    value = std::clamp(value, min_, max_);
    if (wholeNumbers_)
        value = std::clamp(std::round(value), min_, max_);
    return value;
}

void Slider::store(float value, bool notify) {
    const float next = sanitized(value);
    const bool changed = next != value_;
    value_ = next;
    // The fill follows even an unchanged value: a new range moves its place in the range.
    if (Image* fill = fillImage_.get())
        fill->setFillAmount(normalizedValue());
    if (!changed || !notify)
        return;
    // A listener may add another, which could move the one that is running: call a copy, and
    // only those that were there when the change happened.
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count && i < listeners_.size(); ++i) {
        const std::function<void(float)> listener = listeners_[i];
        listener(value_);
    }
}

}  // namespace tv
