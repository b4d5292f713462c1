#include <functional>

#include "ui_fixture.hpp"

namespace tv::test {
namespace {

// Two overlapping buttons on one canvas: "Over" is the later sibling, 100 px to the right, so
// the screen centre (640, 360) lies on both and (560, 360) only on "Under".
struct OverlapScene : UiWorld {
    OverlapScene()
        : canvas(makeCanvas("Canvas")),
          under(makeButton(canvas, "Under", {0, 0})),
          over(makeButton(canvas, "Over", {100, 0})) {}

    GameObject& canvas;
    Button& under;
    Button& over;
};

constexpr glm::vec2 kOverlap{640, 360};
constexpr glm::vec2 kUnderOnly{560, 360};

class HitTest : public ::testing::Test, public OverlapScene {};

TEST_F(HitTest, TapHitsTheLaterOfTwoOverlappingButtons) {
    EXPECT_EQ(nameOf(ui->tap(kOverlap)), "Over");
    EXPECT_EQ(nameOf(ui->tap(kUnderOnly)), "Under");
    EXPECT_EQ(nameOf(ui->tap(glm::vec2{20, 20})), "");
    EXPECT_EQ(clicked, (std::vector<std::string>{"Over", "Under"}));

    // Moving the lower one to the end of its siblings puts it on top.
    under.gameObject().setAsLastSibling();
    EXPECT_EQ(nameOf(ui->tap(kOverlap)), "Under");
}

TEST_F(HitTest, WhatATapReachesWhenTheTopButtonCannotTakeIt) {
    struct Case {
        const char* name;
        std::function<void(OverlapScene&)> change;
        const char* expected;  ///< button clicked at the overlap, "" for none
    };
    const Case cases[] = {
        {"hidden object: the tap goes to the button beneath",
         [](OverlapScene& t) { t.over.gameObject().setActive(false); }, "Under"},
        {"image switched off: invisible, so beneath",
         [](OverlapScene& t) { t.over.getComponent<Image>()->setEnabled(false); }, "Under"},
        {"image not a touch target: beneath",
         [](OverlapScene& t) { t.over.getComponent<Image>()->setRaycastTarget(false); }, "Under"},
        {"not interactable: still shown, so it swallows the tap",
         [](OverlapScene& t) { t.over.setInteractable(false); }, ""},
        {"button switched off: still shown, swallows the tap",
         [](OverlapScene& t) { t.over.setEnabled(false); }, ""},
        {"covered by a later panel image",
         [](OverlapScene& t) {
             t.makePanel(t.canvas, "Cover", {0, 0}, {1280, 720});
         },
         ""},
        {"covered by a later panel that lets touches through",
         [](OverlapScene& t) {
             t.makePanel(t.canvas, "Glass", {0, 0}, {1280, 720})
                 .getComponent<Image>()
                 ->setRaycastTarget(false);
         },
         "Over"},
        {"covered by a later text",
         [](OverlapScene& t) {
             t.makeRect(t.canvas, "Caption", {0, 0}, {1280, 720}).addComponent<Text>().setText("Caption");
         },
         "Over"},
        {"canvas switched off: nothing",
         [](OverlapScene& t) { t.canvas.getComponent<Canvas>()->setEnabled(false); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OverlapScene fresh;
        c.change(fresh);
        EXPECT_EQ(nameOf(fresh.ui->tap(kOverlap)), c.expected);
        EXPECT_EQ(fresh.clicked.size(), std::string(c.expected).empty() ? 0u : 1u);
    }
}

TEST_F(HitTest, PressOnAButtonsDecorationReachesTheButton) {
    // An icon image and a label on the button: touches land on the icon and bubble up.
    GameObject& icon = makePanel(over.gameObject(), "Icon", {0, 0}, {40, 40});
    makeRect(over.gameObject(), "Label", {0, 0}, {200, 100}).addComponent<Text>().setText("GO");
    EXPECT_EQ(ui->topmostAt(centreOf(icon)), &icon);
    EXPECT_EQ(nameOf(ui->tap(icon)), "Over");
}

TEST_F(HitTest, ButtonWithItsImageOffHidesWithEverythingOnIt) {
    // The icon sits on the overlap; with its button hidden a tap there goes to the one beneath.
    GameObject& icon = makePanel(over.gameObject(), "Icon", {-50, 0}, {40, 40});
    over.getComponent<Image>()->setEnabled(false);

    std::vector<std::string> drawn;
    ui->forEachElement([&drawn](const UiElement& e) { drawn.push_back(e.object->name()); });
    EXPECT_EQ(drawn, (std::vector<std::string>{"Canvas", "Under"}));
    EXPECT_EQ(nameOf(ui->tap(icon)), "Under");
}

TEST_F(HitTest, ButtonWithoutImageIsPressedOverItsOwnRectangle) {
    GameObject& zone = makeRect(canvas, "Zone", {-400, 0}, {100, 100});
    zone.addComponent<Button>().addListener([this] { clicked.push_back("Zone"); });
    EXPECT_EQ(nameOf(ui->tap(zone)), "Zone");
}

TEST(UiSystemStart, CanvasesAlreadyInTheSceneAreTakenIn) {
    Engine engine;
    GameObject& canvas = engine.scene().createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& play = engine.scene().createObject("Play", &canvas);
    play.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, 0}, {200, 100});
    play.addComponent<Image>();
    Button& button = play.addComponent<Button>();
    UiSystem& ui = engine.addSubsystem(std::make_unique<UiSystem>(engine));
    EXPECT_EQ(ui.tap(play), &button);
}

TEST_F(HitTest, CanvasesStackBySortOrderThenHierarchy) {
    // "Front" comes first in the hierarchy but has the higher sort order.
    OverlapScene t;
    GameObject& front = t.makeCanvas("Front", 5);
    t.makeButton(front, "FrontButton", {0, 0});
    GameObject& back = t.makeCanvas("Back", 0);
    t.makeButton(back, "BackButton", {0, 0});
    front.setAsLastSibling();  // hierarchy order now: Canvas, Back, Front... then swap the sort orders
    front.getComponent<Canvas>()->setSortOrder(0);
    back.getComponent<Canvas>()->setSortOrder(5);
    EXPECT_EQ(nameOf(t.ui->tap(kOverlap)), "BackButton");

    // Equal sort orders: the later canvas in the hierarchy draws on top.
    back.getComponent<Canvas>()->setSortOrder(0);
    EXPECT_EQ(nameOf(t.ui->tap(kOverlap)), "FrontButton");

    std::vector<std::string> canvases;
    t.ui->forEachElement([&canvases](const UiElement& e) {
        if (e.depth == 0)
            canvases.push_back(e.object->name());
    });
    EXPECT_EQ(canvases, (std::vector<std::string>{"Canvas", "Back", "Front"}));
}

TEST_F(HitTest, DrawingOrderIsDepthFirstWithLaterSiblingsOnTop) {
    OverlapScene t;
    GameObject& top = t.makeCanvas("Top", 1);
    GameObject& panel = t.makePanel(top, "Panel", {0, 0}, {400, 400});
    t.makePanel(panel, "PanelChild", {0, 0}, {100, 100});
    t.makePanel(top, "Sibling", {0, 0}, {10, 10});
    t.makePanel(top, "Hidden", {0, 0}, {10, 10}).setActive(false);

    std::vector<std::string> drawn;
    t.ui->forEachElement([&drawn](const UiElement& e) { drawn.push_back(e.object->name()); });
    EXPECT_EQ(drawn,
              (std::vector<std::string>{"Canvas", "Under", "Over", "Top", "Panel", "PanelChild", "Sibling"}));
}

}  // namespace
}  // namespace tv::test
