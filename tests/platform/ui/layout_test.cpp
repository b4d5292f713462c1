/*
 * Checks where rectangles end up on the screen, worked out from anchors, pivot, offsets and the
 * canvas scale. Screen coordinates start at the bottom left with y pointing up, and the reference
 * size is 1280x720, where one layout unit is one pixel. Most tests place an object under a canvas,
 * set a window size and compare the resulting rectangle with numbers worked out by hand. The
 * others cover objects outside a canvas and access to a field by name.
 */
#include <cmath>
#include <functional>

#include "ui_fixture.hpp"

namespace tv::test {
namespace {

class LayoutTest : public UiFixture {};

struct LayoutCase {
    const char* name;
    // Places the rectangle; called once on a newly added RectTransform.
    std::function<void(RectTransform&)> setUp;
    glm::vec2 screen;
    glm::vec2 min, max;  ///< expected screen rectangle
};

// sqrt(800/1280 * 600/720): the default match of 0.5 on a 4:3 window.
constexpr float k800x600Scale = 0.7216878f;

TEST_F(LayoutTest, RectanglesFollowAnchorsPivotAndCanvasScaleAtAnyWindowSize) {
    // Four kinds of anchoring: a point in the middle, all four edges, a corner with the pivot on
    // that same corner, and a strip along the bottom edge.
    auto centred = [](RectTransform& r) { r.place({0.5f, 0.5f}, {0, 0}, {200, 100}); };
    auto stretched = [](RectTransform& r) { r.stretch({10, 10}, {10, 10}); };
    auto topRight = [](RectTransform& r) { r.place({1, 1}, {-20, -20}, {100, 50}).setPivot({1, 1}); };
    auto bottomBar = [](RectTransform& r) {
        // The anchors span the full width, so the size is relative to it: at 1280 wide, -40 leaves
        // 1240, centred from 20 to 1260. In height the anchors meet, so 60 is the real height,
        // from 20 to 80.
        r.setAnchors({0, 0}, {1, 0}).setPivot({0.5f, 0}).setAnchoredPosition({0, 20}).setSizeDelta({-40, 60});
    };
    const float s = k800x600Scale;
    // Layout units are multiplied by the scale, anchors by the real window size. At 1920x1080 the
    // scale is 1.5: the centre is (960, 540) and half of 200x100 becomes 150x75, giving (810, 465)
    // to (1110, 615).
    const LayoutCase cases[] = {
        {"centred 1280x720", centred, {1280, 720}, {540, 310}, {740, 410}},
        {"centred 1920x1080", centred, {1920, 1080}, {810, 465}, {1110, 615}},
        {"centred 800x600",
         centred,
         {800, 600},
         {400 - 100 * s, 300 - 50 * s},
         {400 + 100 * s, 300 + 50 * s}},
        {"stretched 1280x720", stretched, {1280, 720}, {10, 10}, {1270, 710}},
        {"stretched 1920x1080", stretched, {1920, 1080}, {15, 15}, {1905, 1065}},
        {"stretched 800x600", stretched, {800, 600}, {10 * s, 10 * s}, {800 - 10 * s, 600 - 10 * s}},
        {"top-right 1280x720", topRight, {1280, 720}, {1160, 650}, {1260, 700}},
        {"top-right 1920x1080", topRight, {1920, 1080}, {1740, 975}, {1890, 1050}},
        {"top-right 800x600",
         topRight,
         {800, 600},
         {800 - 120 * s, 600 - 70 * s},
         {800 - 20 * s, 600 - 20 * s}},
        {"bottom bar 1280x720", bottomBar, {1280, 720}, {20, 20}, {1260, 80}},
        {"bottom bar 1920x1080", bottomBar, {1920, 1080}, {30, 30}, {1890, 120}},
        {"bottom bar 800x600", bottomBar, {800, 600}, {20 * s, 20 * s}, {800 - 20 * s, 80 * s}},
    };
    GameObject& canvas = makeCanvas("Canvas");
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier objects stay on the canvas. They do no harm, because each rectangle depends on
        // its parent and not on its siblings.
        GameObject& object = engine.scene().createObject(c.name, &canvas);
        c.setUp(object.addComponent<RectTransform>());
        // No frame runs between this and the question below, so the answer has to follow the new
        // window size at once.
        ui->setScreenSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        expectRect(*ui->screenRect(object), c.min, c.max);
    }
}

TEST_F(LayoutTest, MatchFactorChoosesBetweenWidthAndHeight) {
    struct Case {
        float match;
        glm::vec2 screen;
        float scale;
    };
    // The scale is (width/1280)^(1-match) * (height/720)^match. At 800x600 a match of 0 gives
    // 800/1280 = 0.625 and a match of 1 gives 600/720. At 2560x720 a match of 0.5 gives sqrt(2 *
    // 1).
    const Case cases[] = {
        {0.0f, {800, 600}, 0.625f},        {1.0f, {800, 600}, 600.0f / 720},
        {0.5f, {800, 600}, k800x600Scale}, {0.5f, {2560, 720}, std::sqrt(2.0f)},
        {0.5f, {640, 360}, 0.5f},
    };
    GameObject& canvasObject = makeCanvas("Canvas");
    Canvas& canvas = *canvasObject.getComponent<Canvas>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "match " << c.match << " at " << c.screen.x << "x" << c.screen.y);
        canvas.setMatchWidthOrHeight(c.match);
        ui->setScreenSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        EXPECT_NEAR(*ui->canvasScale(canvasObject), c.scale, 1e-4f);
    }
    // The window is still 640x360 from the last case, where scaling with the screen gave 0.5. In
    // this mode the window size no longer counts.
    canvas.setScaleMode(CanvasScaleMode::ConstantPixelSize);
    canvas.setConstantScale(2);
    EXPECT_FLOAT_EQ(*ui->canvasScale(canvasObject), 2.0f);
}

TEST_F(LayoutTest, NestedRectanglesLayOutInsideTheirParentAndPlainObjectsPassItThrough) {
    GameObject& canvas = makeCanvas("Canvas");
    GameObject& panel = engine.scene().createObject("Panel", &canvas);
    panel.addComponent<RectTransform>().stretch({100, 100}, {100, 100});
    // A grouping object with no rectangle of its own.
    GameObject& group = engine.scene().createObject("Group", &panel);
    GameObject& icon = engine.scene().createObject("Icon", &group);
    // Anchor and pivot are both the top left corner, so the offset runs from the parent's top left
    // corner to the icon's own.
    icon.addComponent<RectTransform>().place({0, 1}, {10, -10}, {50, 50}).setPivot({0, 1});

    ui->setScreenSize(1920, 1080);
    expectRect(*ui->screenRect(panel), {150, 150}, {1770, 930});
    expectRect(*ui->screenRect(group), {150, 150}, {1770, 930});
    // At a scale of 1.5 the panel's top left corner is (150, 930). The offset adds (15, -15), so
    // the icon's corner is (165, 915), and its 50 units become 75 pixels.
    expectRect(*ui->screenRect(icon), {165, 840}, {240, 915});

    // Layout is structural: a hidden object still has its place, for code that asks.
    panel.setActive(false);
    expectRect(*ui->screenRect(icon), {165, 840}, {240, 915});
}

TEST_F(LayoutTest, OffsetsMoveOneCornerAndKeepTheOther) {
    GameObject& canvas = makeCanvas("Canvas");
    GameObject& object = engine.scene().createObject("Box", &canvas);
    RectTransform& rect = object.addComponent<RectTransform>();
    // The pivot is deliberately off centre. Moving one corner alone then changes both the size and
    // the anchored position, and a mistake in either would shift the opposite corner.
    rect.setAnchors({0.25f, 0.25f}, {0.75f, 0.5f}).setPivot({0.2f, 0.7f}).setAnchoredPosition({7, 3});

    const glm::vec2 maxBefore = rect.offsetMax();
    rect.setOffsetMin({-30, 12});
    EXPECT_NEAR(rect.offsetMax().x, maxBefore.x, 1e-4f);
    EXPECT_NEAR(rect.offsetMax().y, maxBefore.y, 1e-4f);
    rect.setOffsetMax({40, -8});
    EXPECT_NEAR(rect.offsetMin().x, -30, 1e-4f);
    EXPECT_NEAR(rect.offsetMin().y, 12, 1e-4f);
    EXPECT_NEAR(rect.offsetMax().x, 40, 1e-4f);
    EXPECT_NEAR(rect.offsetMax().y, -8, 1e-4f);
    // Anchors span (320, 180)-(960, 360) of a 1280x720 screen; the offsets push the corners out.
    expectRect(*ui->screenRect(object), {290, 192}, {1000, 352});
}

TEST_F(LayoutTest, ObjectsOutsideAnyCanvasHaveNoScreenRectangle) {
    GameObject& loose = engine.scene().createObject("Loose");
    loose.addComponent<RectTransform>();
    // Without a canvas there is no scale and no screen area to lay out in, so the result is empty
    // rather than a zero rectangle.
    EXPECT_FALSE(ui->screenRect(loose).has_value());
    EXPECT_EQ(ui->tap(loose), nullptr);
}

TEST_F(LayoutTest, RectangleFieldsAreReachableByName) {
    GameObject& canvas = makeCanvas("Canvas");
    GameObject& object = makeRect(canvas, "Box", {0, 0}, {100, 100});
    RectTransform& rect = *object.getComponent<RectTransform>();
    const FieldInfo* x = rect.type().field("anchoredPositionX");
    ASSERT_NE(x, nullptr);
    EXPECT_TRUE(x->write(rect, Value(25.0f)));
    EXPECT_FLOAT_EQ(rect.anchoredPosition().x, 25.0f);
    // Only x was written, so y must keep the 0 it was placed with.
    EXPECT_FLOAT_EQ(rect.anchoredPosition().y, 0.0f);
    EXPECT_FALSE(x->write(rect, Value(std::string("left"))));
}

}  // namespace
}  // namespace tv::test
