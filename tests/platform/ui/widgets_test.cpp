/*
 * Sets the UI widgets through their own setters and reads the result back: image fill amounts,
 * sliders, text, a pulse animation and a label in the scene. Each test gets a fresh engine from
 * the fixture and builds its widgets under one canvas, apart from the scene label, which hangs on
 * plain scene objects. Values are read straight after a write with no frame in between, except in
 * the animation test, whose factors advance with engine time.
 */
#include <cmath>
#include <limits>

#include "platform/ui/slider.hpp"
#include "platform/ui/text_label_3d.hpp"
#include "platform/ui/ui_animation.hpp"
#include "ui_fixture.hpp"

namespace tv::test {
namespace {

class WidgetsTest : public UiFixture {
  protected:
    // The base class, and with it the engine, is built before this initialiser runs, so makeCanvas
    // already has a scene to create in.
    WidgetsTest() : canvas(makeCanvas("Canvas")) {}
    GameObject& canvas;
};

TEST_F(WidgetsTest, FillAmountIsClampedOnEveryWrite) {
    Image& gauge = *makePanel(canvas, "NOS", {0, 0}, {100, 20}).getComponent<Image>();
    const float inf = std::numeric_limits<float>::infinity();
    // Below 0 reads back 0 and above 1 reads back 1, infinities included. NaN compares false with
    // both bounds, so it needs its own row: it must read 0, not pass through.
    const struct {
        float written, read;
    } cases[] = {{0.25f, 0.25f}, {-0.5f, 0}, {1.7f, 1},         {0, 0}, {1, 1}, {0.999f, 0.999f},
                 {inf, 1},       {-inf, 0},  {std::nanf(""), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "write " << c.written);
        gauge.setFillAmount(c.written);
        EXPECT_EQ(gauge.fillAmount(), c.read);
    }
    // A gauge drained by repeated subtraction stops at empty.
    gauge.setFillAmount(0.05f);
    // Four steps leave about 0.006; the fifth would reach -0.005 and is held at 0, as are the five
    // after it.
    for (int i = 0; i < 10; ++i)
        gauge.setFillAmount(gauge.fillAmount() - 0.011f);
    EXPECT_EQ(gauge.fillAmount(), 0.0f);

    // Writes by name keep the same rule.
    const FieldInfo* field = gauge.type().field("fillAmount");
    ASSERT_NE(field, nullptr);
    // The integer 3 is taken and then clamped to 1: true means the type was accepted, not that the
    // number was stored as written.
    EXPECT_TRUE(field->write(gauge, Value(3)));
    EXPECT_EQ(gauge.fillAmount(), 1.0f);
    EXPECT_FALSE(field->write(gauge, Value(std::string("full"))));
}

TEST_F(WidgetsTest, SliderValueStaysInItsRange) {
    Slider& slider = makeRect(canvas, "Bar", {0, 0}, {400, 20}).addComponent<Slider>();
    std::vector<float> changes;
    slider.addListener([&changes](float v) { changes.push_back(v); });

    slider.setValue(2);
    EXPECT_EQ(slider.value(), 1.0f);
    slider.setValue(1);  // no change: no notice
    slider.setValue(-1);
    EXPECT_EQ(slider.value(), 0.0f);

    slider.setRange(0, 100);
    slider.setValue(80);
    slider.setMaxValue(50);  // a shrinking range takes the value with it
    EXPECT_EQ(slider.value(), 50.0f);
    slider.setMinValue(60);  // the maximum follows a minimum raised past it
    EXPECT_EQ(slider.maxValue(), 60.0f);
    EXPECT_EQ(slider.value(), 60.0f);

    // The range was 60 to 60, so the value drops from 60 to 10 here, which counts as a change and
    // is the 10 in the list below.
    slider.setRange(0, 10);
    slider.setWholeNumbers(true);
    slider.setValue(2.5f);
    EXPECT_EQ(slider.value(), 3.0f);
    slider.setValue(std::nanf(""));
    EXPECT_EQ(slider.value(), 0.0f);
    // One notice for each change of the stored value, whether setValue or a moved bound caused it.
    // setRange(0, 100) and setWholeNumbers add none, since 0 and 10 already fit.
    EXPECT_EQ(changes, (std::vector<float>{1, 0, 80, 50, 60, 10, 3, 0}));
}

TEST_F(WidgetsTest, LoadingBarReachesExactlyOneOnlyAfterItsHundredAndFirstStep) {
    Slider& slider = makeRect(canvas, "Bar", {0, 0}, {400, 20}).addComponent<Slider>();
    int steps = 0;
    // The limit of 1000 turns a bar that never reaches 1 into a failed check instead of an endless
    // loop.
    while (slider.value() != 1.0f && steps < 1000) {
        slider.setValue(slider.value() + 0.01f);
        ++steps;
    }
    // A hundred single-precision additions of 0.01 stop just below 1; the clamp makes the next exact.
    EXPECT_EQ(steps, 101);
}

TEST_F(WidgetsTest, SliderFillImageFollowsTheValue) {
    GameObject& bar = makeRect(canvas, "ProgressSlider", {0, 0}, {400, 20});
    Image& fill = *makePanel(bar, "Fill", {0, 0}, {400, 20}).getComponent<Image>();
    fill.setFillMethod(FillMethod::Horizontal);
    Slider& slider = bar.addComponent<Slider>();
    slider.setRange(0, 100);
    slider.setFillImage(&fill);
    EXPECT_EQ(fill.fillAmount(), 0.0f);
    slider.setValue(25);
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.25f);
    // The value stays 25 while the range halves, so the image must be refreshed by the range
    // change alone.
    slider.setRange(0, 50);
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.5f);
}

TEST_F(WidgetsTest, TextColourReadsBackExactlyAndRevisionTracksLayoutChanges) {
    Text& timer = makeRect(canvas, "TimeShow", {0, 0}, {200, 50}).addComponent<Text>();
    EXPECT_NE(timer.color(), colors::kRed);
    timer.setColor({1, 0, 0, 1});
    EXPECT_EQ(timer.color(), colors::kRed);
    timer.setColor({1, 0, 0, 0.5f});
    EXPECT_NE(timer.color(), colors::kRed);

    const uint32_t start = timer.revision();
    timer.setText("00:29:50");
    timer.setText("00:29:50");
    timer.setColor(colors::kWhite);  // colour needs no new layout
    EXPECT_EQ(timer.revision(), start + 1);
    timer.setFontSize(-3);  // refused
    EXPECT_EQ(timer.fontSize(), 32.0f);
}

TEST_F(WidgetsTest, AnimationPulsesWhileEnabledAndStandsStillWhenFrozen) {
    GameObject& object = makeRect(canvas, "TimeShow", {0, 0}, {200, 50});
    UiAnimation& pulse = object.addComponent<UiAnimation>();
    pulse.setPeriod(1.0f);
    pulse.setScaleAmplitude(0.2f);
    pulse.setAlphaAmplitude(0.5f);

    engine.runFor(0.5f, 0.05f);  // half a period: the height of the pulse
    EXPECT_NEAR(pulse.scaleFactor(), 1.2f, 1e-3f);
    EXPECT_NEAR(pulse.alphaFactor(), 0.5f, 1e-3f);

    engine.setTimeScale(0);
    engine.runFor(0.25f, 0.05f);
    EXPECT_NEAR(pulse.scaleFactor(), 1.2f, 1e-3f) << "frozen game time holds the pulse";
    // The pulse goes on from where it was held: 0.5 s plus 0.25 s is three quarters of the period,
    // halfway back down, so 1 + 0.2 / 2 = 1.1. Catching up on the frozen time would give 1.0.
    pulse.setUnscaledTime(true);
    engine.runFor(0.25f, 0.05f);
    EXPECT_NEAR(pulse.scaleFactor(), 1.1f, 1e-3f);

    pulse.setEnabled(false);
    EXPECT_EQ(pulse.scaleFactor(), 1.0f);
    EXPECT_EQ(pulse.alphaFactor(), 1.0f);
    engine.runFor(0.3f, 0.05f);
    EXPECT_EQ(pulse.scaleFactor(), 1.0f);
}

TEST_F(WidgetsTest, SceneLabelStandsAtItsObject) {
    GameObject& car = engine.scene().createObject("Car");
    GameObject& holder = engine.scene().createObject("Rank", &car);
    holder.transform().setLocalPosition({0, 2, 0});
    TextLabel3D& label = holder.addComponent<TextLabel3D>();
    label.setText("1st");
    // The car moves after the label is attached, so the label must follow its parents: (10, 0, -5)
    // plus the holder's (0, 2, 0).
    car.transform().setPosition({10, 0, -5});
    const glm::vec3 at = label.worldPosition();
    EXPECT_FLOAT_EQ(at.x, 10);
    EXPECT_FLOAT_EQ(at.y, 2);
    EXPECT_FLOAT_EQ(at.z, -5);
}

}  // namespace
}  // namespace tv::test
