// The layout aid: pixel offsets turned into anchors, each rectangle left where it was.
#include "presentation/UiAnchor.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "support/game_fixture.hpp"

namespace tv::testing {
namespace {

class UiAnchorTest : public GameTest {
  protected:
    UiAnchorTest() {
        load("Menu", [this](Scene& s) {
            canvas = &s.createObject("Canvas");
            canvas->addComponent<Canvas>();
            aid = &canvas->addComponent<UiAnchor>();
            panel = &s.createObject("Panel", canvas);
            panel->addComponent<RectTransform>().place({0.5f, 0.5f}, {100, -60}, {640, 360});
            button = &s.createObject("Button", panel);
            button->addComponent<RectTransform>().place({0, 1}, {80, -40}, {128, 36});
            hidden = &s.createObject("Hidden", panel);
            hidden->addComponent<RectTransform>().stretch({32, 36}, {64, 72});
            hidden->setActive(false);
            s.createObject("Plain", panel);    // no rectangle of its own: skipped
            loose = &s.createObject("Loose");  // not under a canvas
            loose->addComponent<RectTransform>().place({0.5f, 0.5f}, {10, 10}, {50, 50});
        });
    }
    ScreenRect rectOf(const GameObject* o) { return *platform().ui.screenRect(*o); }
    RectTransform& rt(GameObject* o) { return *o->getComponent<RectTransform>(); }

    GameObject* canvas = nullptr;
    UiAnchor* aid = nullptr;
    GameObject* panel = nullptr;
    GameObject* button = nullptr;
    GameObject* hidden = nullptr;
    GameObject* loose = nullptr;
};

TEST_F(UiAnchorTest, OffsetsBecomeAnchorsOverTheParentsSizeAndEveryRectangleStaysPut) {
    const ScreenRect panelBefore = rectOf(panel), buttonBefore = rectOf(button),
                     hiddenBefore = rectOf(hidden);
    aid->AnchorAll();

    // The panel's corners sat at (100 - 320, -60 - 180) and (100 + 320, -60 + 180) from the middle.
    EXPECT_EQ(rt(panel).anchorMin(), glm::vec2(0.5f) + glm::vec2(-220, -240) / glm::vec2(1280, 720));
    EXPECT_EQ(rt(panel).anchorMax(), glm::vec2(0.5f) + glm::vec2(420, 120) / glm::vec2(1280, 720));
    // The button's, measured over the panel's 640 x 360.
    EXPECT_EQ(rt(button).anchorMin(), glm::vec2(0, 1) + glm::vec2(16, -58) / glm::vec2(640, 360));
    EXPECT_EQ(rt(button).anchorMax(), glm::vec2(0, 1) + glm::vec2(144, -22) / glm::vec2(640, 360));
    for (GameObject* o : {panel, button, hidden}) {
        EXPECT_EQ(rt(o).offsetMin(), glm::vec2(0)) << o->name();
        EXPECT_EQ(rt(o).offsetMax(), glm::vec2(0)) << o->name();
    }
    auto near = [](const ScreenRect& a, const ScreenRect& b) {
        return glm::length(a.min - b.min) < 1e-3f && glm::length(a.max - b.max) < 1e-3f;
    };
    EXPECT_TRUE(near(rectOf(panel), panelBefore));
    EXPECT_TRUE(near(rectOf(button), buttonBefore));
    EXPECT_TRUE(near(rectOf(hidden), hiddenBefore)) << "hidden objects are converted too";

    // What it did, in hierarchy order; the canvas, the plain object and the loose one are skipped.
    ASSERT_EQ(aid->changes().size(), 3u);
    EXPECT_EQ(aid->changes()[0].path, "Canvas/Panel");
    EXPECT_EQ(aid->changes()[1].path, "Canvas/Panel/Button");
    EXPECT_EQ(aid->changes()[2].path, "Canvas/Panel/Hidden");
    EXPECT_EQ(aid->changes()[1].oldMin, glm::vec2(0, 1));
    EXPECT_EQ(rt(loose).anchorMin(), glm::vec2(0.5f));
}

TEST_F(UiAnchorTest, AnchoredRectanglesThenStretchWithTheWindow) {
    aid->AnchorAll();
    // A window twice as wide: the panel now spans the same share of it.
    platform().ui.setScreenSize(2560, 720);
    const ScreenRect wide = rectOf(panel);
    const float scale = *platform().ui.canvasScale(*panel);
    EXPECT_NEAR(wide.width(), 2560 * 640.0f / 1280, 1e-2) << "at canvas scale " << scale;
}

TEST_F(UiAnchorTest, AParentWithoutAreaIsSkipped) {
    rt(panel).setSizeDelta({0, 360});
    aid->AnchorAll();
    EXPECT_EQ(rt(button).anchorMin(), glm::vec2(0, 1)) << "no width to measure against";
    EXPECT_EQ(aid->changes().size(), 1u);  // the panel itself
}

}  // namespace
}  // namespace tv::testing
