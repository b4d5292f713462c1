#pragma once
#include <functional>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace tv {

class Image;

/// A bar showing a value within a range (loading bars, gauges). The value is kept within
/// minValue..maxValue on every write, so code may add to it freely. An optional fill image
/// follows the value (its fill amount is the value's position in the range). Sliders do not
/// take touches: the game's bars are read-only.
class Slider final : public Behaviour<Slider> {
  public:
    static constexpr const char* kTypeName = "Slider";
    static void describe(TypeBuilder<Slider>& t);

    /// Lower end of the range. Default 0.
    float minValue() const { return min_; }
    void setMinValue(float min);
    /// Upper end of the range, never below minValue. Default 1.
    float maxValue() const { return max_; }
    void setMaxValue(float max);
    /// Sets both ends; a maximum below the minimum is raised to it. The value is clamped again.
    void setRange(float min, float max);
    /// Whether the value is rounded to a whole number (halves away from zero) on every write.
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool whole);

    /// The value, always within minValue..maxValue.
    float value() const { return value_; }
    /// Clamps (and rounds, with wholeNumbers) `value`, stores it and, when it changed, tells
    /// the listeners. A value that is not a number is taken as minValue.
    void setValue(float value);
    /// Like setValue without telling the listeners.
    void setValueWithoutNotify(float value);
    /// The value's place in the range, 0..1 (0 for an empty range).
    float normalizedValue() const;

    /// Adds a handler called with the new value after each change.
    void addListener(std::function<void(float)> handler);
    void removeAllListeners() { listeners_.clear(); }

    /// The image whose fill amount follows normalizedValue (nullptr: none).
    Image* fillImage() const { return fillImage_.get(); }
    void setFillImage(Image* image);

  private:
    float sanitized(float value) const;
    void store(float value, bool notify);

    float min_ = 0;
    float max_ = 1;
    float value_ = 0;
    bool wholeNumbers_ = false;
    Ref<Image> fillImage_;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace tv
