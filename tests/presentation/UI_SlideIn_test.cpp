// Panels that slide in from an edge whenever they are shown.
#include <cmath>

#include "platform/ui/canvas.hpp"
#include "presentation/UI_SlideIn.hpp"
#include "support/game_fixture.hpp"

namespace tv::testing {
namespace {

// Drives a panel through showing, sliding, closing and hiding, and reads its anchored position
// after each. Showing the panel puts it at a start outside the canvas, and each frame then moves
// it a fixed share of the remaining way to `target()`. The tests therefore set the type and the
// smoothness while the panel is still hidden, and only then activate it. `build` loads a new scene
// each time and replaces `panel` and `rect`.
class SlideInTest : public GameTest {
  protected:
    /// A hidden 400 x 300 panel laid out at `at` from the middle of a 1280 x 720 canvas.
    UI_SlideIn& build(SlideType type, float smooth, glm::vec2 at = {60, 40}) {
        UI_SlideIn* slide = nullptr;
        load("Menu", [&](Scene& s) {
            GameObject& canvas = s.createObject("Canvas");
            canvas.addComponent<Canvas>();
            panel = &s.createObject("Panel", &canvas);
            rect = &panel->addComponent<RectTransform>();
            rect->place({0.5f, 0.5f}, at, {400, 300});
            slide = &panel->addComponent<UI_SlideIn>();
            slide->slideType = type;
            slide->smooth = smooth;
            // Hidden until the test shows it, so that activation is what begins the slide, with
            // the fields above already set.
            panel->setActive(false);
        });
        return *slide;
    }
    glm::vec2 position() const { return rect->anchoredPosition(); }

    GameObject* panel = nullptr;
    RectTransform* rect = nullptr;
};

TEST_F(SlideInTest, EachTypeStartsBeyondItsEdgeOfTheScreen) {
    const struct {
        SlideType type;
        // The start is a whole canvas plus the panel's own offset away: from below, y is -(720 +
        // 40) = -760.
        glm::vec2 start;
    } cases[] = {{SlideType::FromBottom, {60, -720 - 40}},
                 {SlideType::FromTop, {60, 720 + 40}},
                 {SlideType::FromLeft, {-1280 - 60, 40}},
                 {SlideType::FromRight, {1280 + 60, 40}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // A smoothness of 0 covers none of the way, so the panel can be measured at its start.
        build(c.type, 0);
        panel->setActive(true);
        EXPECT_EQ(position(), c.start);
        // From below, the centre lies at 360 - 760 = -400 and the top edge at -400 + 150 = -250,
        // under the screen's bottom edge at 0.
        const ScreenRect drawn = *platform().ui.screenRect(*panel);
        EXPECT_TRUE(drawn.max.x <= 0 || drawn.min.x >= 1280 || drawn.max.y <= 0 || drawn.min.y >= 720)
            << "wholly off-screen";
    }
}

TEST_F(SlideInTest, AFromLeftPanelWithSmoothOneIsInPlaceOnTheFirstFrameAndWithSmoothZeroStaysOut) {
    build(SlideType::FromLeft, 1);
    panel->setActive(true);
    engine.runFrame(1.0f / 60);
    // `easing(1)` is 1, so one frame covers the whole way and the match is exact.
    EXPECT_EQ(position(), glm::vec2(60, 40));

    build(SlideType::FromLeft, 0);
    panel->setActive(true);
    step(2);
    EXPECT_EQ(position(), glm::vec2(-1340, 40));
}

TEST_F(SlideInTest, EachFrameCoversTheSmoothStepShareOfTheWayLeftOnTheSlideAxisOnly) {
    EXPECT_FLOAT_EQ(UI_SlideIn::easing(0.5f), 0.5f);
    // The curve is 3t² - 2t³: for 0.2 that is 0.12 - 0.016 = 0.104.
    EXPECT_FLOAT_EQ(UI_SlideIn::easing(0.2f), 3 * 0.04f - 2 * 0.008f);
    EXPECT_FLOAT_EQ(UI_SlideIn::easing(1.5f), 1) << "limited to 0..1";
    EXPECT_FLOAT_EQ(UI_SlideIn::easing(-1), 0);
    // A NaN would pass straight through the cubic and into the position, so it has to count as 0.
    EXPECT_FLOAT_EQ(UI_SlideIn::easing(std::nanf("")), 0);

    UI_SlideIn& slide = build(SlideType::FromBottom, 0.2f);
    panel->setActive(true);
    const float f = UI_SlideIn::easing(0.2f);
    float y = -760;
    for (int frame = 0; frame < 3; ++frame) {
        engine.runFrame(1.0f / 60);
        // The same blend the panel makes, repeated by hand: the first frame covers 0.104 of the
        // 800 units from -760 to 40, which is 83.2, and ends at -676.8.
        y = 40 * f + y * (1 - f);
        EXPECT_NEAR(position().y, y, 1e-3);
        EXPECT_EQ(position().x, 60) << "the other axis is left alone";
    }
    EXPECT_EQ(slide.target(), glm::vec2(60, 40));
}

TEST_F(SlideInTest, ItSlidesByFramesSoItAlsoComesInWhileTheGameIsFrozen) {
    build(SlideType::FromTop, 0.3f);
    // Frames still run at a time scale of 0, and the share covered does not depend on game time.
    // At 0.3 each frame leaves 0.784 of the way, so about 46 frames bring 720 units below 0.01.
    engine.setTimeScale(0);
    panel->setActive(true);
    step(2);
    EXPECT_NEAR(position().y, 40, 0.01);
}

TEST_F(SlideInTest, CloseWindowSendsAVerticalPanelUpAndOutAndOpeningBringsItBackToItsPlace) {
    UI_SlideIn& slide = build(SlideType::FromBottom, 0.3f);
    panel->setActive(true);
    step(1);
    slide.CloseWindow();
    // Closing moves the target to 900 above the middle, whichever vertical edge the panel came
    // from. Its bottom edge then ends at 360 + 900 - 150 = 1110, clear of the top at 720.
    EXPECT_EQ(slide.target().y, 1.25f * 720);
    step(1);
    EXPECT_NEAR(position().y, 900, 0.01);
    const ScreenRect drawn = *platform().ui.screenRect(*panel);
    EXPECT_GE(drawn.min.y, 720) << "above the top edge";

    panel->setActive(false);
    panel->setActive(true);
    // Showing the panel resets both its position and its target. With the target still at 900 it
    // would slide through its place and out at the top.
    EXPECT_EQ(position().y, -760) << "shown again, it comes from below";
    step(1);
    EXPECT_NEAR(position().y, 40, 0.01) << "and stops at its place rather than sliding past it";
}

TEST_F(SlideInTest, APanelHiddenMidSlideOrBeforeItMovedStillComesInFromOffScreen) {
    for (SlideType type : {SlideType::FromBottom, SlideType::FromLeft}) {
        SCOPED_TRACE(static_cast<int>(type));
        // The panel's place must be remembered, not read again each time it is shown. Taken from a
        // panel standing at y -760, the start would come out as -720 + 760 = 40, in full view.
        build(type, 0.1f);
        panel->setActive(true);  // shown and hidden again before a frame ran (a start-up hides it)
        panel->setActive(false);
        panel->setActive(true);
        EXPECT_EQ(position(), type == SlideType::FromBottom ? glm::vec2(60, -760) : glm::vec2(-1340, 40));
        step(0.1f);  // part of the way in
        panel->setActive(false);
        panel->setActive(true);
        EXPECT_EQ(position(), type == SlideType::FromBottom ? glm::vec2(60, -760) : glm::vec2(-1340, 40));
    }
}

TEST_F(SlideInTest, CloseWindowChangesNothingVisibleForASidewaysPanel) {
    UI_SlideIn& slide = build(SlideType::FromRight, 0.3f);
    panel->setActive(true);
    step(1);
    const glm::vec2 settled = position();
    slide.CloseWindow();
    step(1);
    // The slide only ever approaches its target, so x may still creep a little; y was never moved
    // and must match exactly.
    EXPECT_NEAR(position().x, settled.x, 0.01f);
    EXPECT_EQ(position().y, settled.y);
}

TEST_F(SlideInTest, InASmallWindowThePanelStillStartsWhollyOffScreen) {
    // The canvas shrinks a 1280 x 720 layout into 640 x 360 pixels: off-screen is measured in the
    // layout's own units.
    platform().ui.setScreenSize(640, 360);
    // In layout units the right edge starts at 640 - 1340 + 200 = -500, which is -250 pixels at
    // half scale. Offset by the 640 pixels of the window instead, it would lie at 640 - 700 + 200
    // = 140 units, still in view.
    build(SlideType::FromLeft, 0);
    panel->setActive(true);
    const ScreenRect drawn = *platform().ui.screenRect(*panel);
    EXPECT_LE(drawn.max.x, 0);
}

}  // namespace
}  // namespace tv::testing
