// Working the interface without a pointer: the focus moved by keys and pad, pressed by Enter or
// the pad's button, and the mouse's hover.
#include "platform/core/scene.hpp"
#include "platform/ui/focus_keys.hpp"
#include "ui_fixture.hpp"

namespace tv::test {
namespace {

// A menu of four buttons in a square, top-left first:  Play  Shop
//                                                       Settings  Quit
class FocusTest : public UiFixture {
  protected:
    // Positions are offsets from the middle of the canvas with y pointing up, so (-150, 100) is
    // top left. The order of creation matters too: it is the drawing order that Tab follows and it
    // makes Play the first button.
    FocusTest()
        : canvas(makeCanvas("Menu")),
          play(makeButton(canvas, "Play", {-150, 100})),
          shop(makeButton(canvas, "Shop", {150, 100})),
          settings(makeButton(canvas, "Settings", {-150, -100})),
          quit(makeButton(canvas, "Quit", {150, -100})) {}

    std::string focusedName() const { return nameOf(ui->focused()); }
    // Two frames are needed: the first sees the key go down and the second sees it come up. Enter
    // clicks on the way up, so with one frame there would be no click yet.
    void tapKey(Key key) {
        input->pressKey(key);
        frame();
        frame();  // the short press comes up
    }
    void pad(GamepadButton button, bool down) {
        // Starts from the current pad state so that other buttons already held stay held; only the
        // given one changes.
        GamepadState state = input->gamepad();
        state.connected = true;
        state.setHeld(button, down);
        input->setGamepad(state);
        frame();
    }

    GameObject& canvas;
    Button& play;
    Button& shop;
    Button& settings;
    Button& quit;
};

TEST_F(FocusTest, ArrowsMoveToTheNearestButtonThatWayAndTheFirstKeyFocusesTheFirst) {
    frame();
    EXPECT_EQ(ui->focused(), nullptr);
    EXPECT_FALSE(ui->focusVisible()) << "nothing drawn before the keys are used";
    struct Step {
        Key key;
        const char* lands;
    };
    // Each step starts from where the one before it ended, so the order of the rows is part of the
    // test. From Play, Right leads to Shop, Down to Quit and Left to Settings.
    const Step steps[] = {{Key::Down, "Play"},  // the first key only shows the focus
                          {Key::Right, "Shop"},    {Key::Down, "Quit"}, {Key::Left, "Settings"},
                          {Key::Left, "Settings"},  // nothing further that way: it stays
                          {Key::Up, "Play"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(keyName(s.key));
        tapKey(s.key);
        EXPECT_EQ(focusedName(), s.lands);
        EXPECT_TRUE(ui->focusVisible());
    }
    EXPECT_TRUE(clicked.empty()) << "moving presses nothing";
}

TEST_F(FocusTest, TabStepsThroughInDrawingOrderAndWrapsBothWays) {
    tapKey(Key::Tab);
    EXPECT_EQ(focusedName(), "Play");
    // The Tab above only brought the focus up on Play. Four more go once round the square and come
    // back to Play from Quit.
    for (const char* next : {"Shop", "Settings", "Quit", "Play"}) {
        tapKey(Key::Tab);
        EXPECT_EQ(focusedName(), next);
    }
    // Held rather than tapped, since Shift must still be down when Tab is read. Going backwards
    // from Play, the first button, wraps to Quit, the last.
    input->setKeyHeld(Key::LeftShift, true);
    tapKey(Key::Tab);
    EXPECT_EQ(focusedName(), "Quit");
}

TEST_F(FocusTest, EnterHoldsTheFocusedButtonLikeAFingerAndClicksAsItComesUp) {
    ui->setFocus(&shop);
    input->setKeyHeld(Key::Return, true);
    frame();
    EXPECT_TRUE(shop.isPressed());
    EXPECT_TRUE(clicked.empty()) << "a click waits for the key to come up";
    input->setKeyHeld(Key::Return, false);
    frame();
    EXPECT_FALSE(shop.isPressed());
    EXPECT_EQ(clicked, (std::vector<std::string>{"Shop"}));

    // The pad's bottom button does the same, and d-pad moves the focus.
    pad(GamepadButton::DpadDown, true);
    // The release gets its own frame. The focus has moved one step only, from Shop to Quit
    // straight below it.
    pad(GamepadButton::DpadDown, false);
    EXPECT_EQ(focusedName(), "Quit");
    pad(GamepadButton::South, true);
    EXPECT_TRUE(quit.isPressed());
    pad(GamepadButton::South, false);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Shop", "Quit"}));
}

TEST_F(FocusTest, EnterWithNothingFocusedPressesTheFirstButton) {
    // Unlike an arrow key, which would only show the focus, Enter both focuses the first button
    // and clicks it in one tap.
    tapKey(Key::Return);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Play"}));
    EXPECT_EQ(focusedName(), "Play");
}

TEST_F(FocusTest, TheFocusPassesOverButtonsItCannotUse) {
    struct Case {
        const char* name;
        std::function<void(UiWorld&, Button&)> spoil;  ///< what makes the button unreachable
    };
    const Case cases[] = {
        {"not focusable", [](UiWorld&, Button& b) { b.setFocusable(false); }},
        {"not interactable", [](UiWorld&, Button& b) { b.setInteractable(false); }},
        {"hidden", [](UiWorld&, Button& b) { b.gameObject().setActive(false); }},
        {"covered by a panel",
         [](UiWorld& w, Button& b) {
             // Made after the buttons and centred on Shop, so it lies on top of it. It covers y
             // from 20 to 180, which leaves Quit's centre at -100 free to take the focus.
             w.makePanel(*b.gameObject().parent(), "Cover", {150, 100}, {260, 160});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty scene clears away the menu of the case before, so one way of spoiling a button
        // cannot affect the next. The fixture's own buttons belong to the scene being left, which
        // is why the case works with local ones.
        engine.loadSceneNow("Menu", [](Scene&) {});
        GameObject& menu = makeCanvas("Menu");
        Button& first = makeButton(menu, "Play", {-150, 100});
        Button& spoilt = makeButton(menu, "Shop", {150, 100});
        // There is no Settings button here: Quit is the one usable button further right, although
        // it is lower than Play. A direction is not limited to the same row.
        makeButton(menu, "Quit", {150, -100});
        c.spoil(*this, spoilt);
        ui->setFocus(&first);
        EXPECT_FALSE(ui->canFocus(spoilt));
        // A refused request must leave the focus on Play, since the Right key below starts from
        // there.
        EXPECT_FALSE(ui->setFocus(&spoilt));
        tapKey(Key::Right);
        EXPECT_EQ(focusedName(), "Quit") << "the next one that way instead";
        tapKey(Key::Tab);
        EXPECT_EQ(focusedName(), "Play") << "Tab skips it too, wrapping round";
    }
}

TEST_F(FocusTest, AFocusedButtonThatGoesAwayLosesTheFocus) {
    ui->setFocus(&shop);
    shop.gameObject().setActive(false);
    frame();
    EXPECT_EQ(ui->focused(), nullptr);
    // With the focus gone this counts as a first key again: it lands on Play and does not step
    // right from where Shop was.
    tapKey(Key::Right);
    EXPECT_EQ(focusedName(), "Play") << "the next key starts again from the first";
}

TEST_F(FocusTest, ATouchHidesTheFocusUntilTheKeysAreUsedAgain) {
    tapKey(Key::Down);
    ASSERT_TRUE(ui->focusVisible());
    // Both events are fed before the frame, so press and release are handled together and the
    // click is there after one frame.
    input->pointerDown(1, centreOf(quit.gameObject()));
    input->pointerUp(1, centreOf(quit.gameObject()));
    frame();
    EXPECT_FALSE(ui->focusVisible());
    EXPECT_EQ(clicked, (std::vector<std::string>{"Quit"}));
    tapKey(Key::Right);
    EXPECT_TRUE(ui->focusVisible());
}

TEST_F(FocusTest, APlayerOnTheKeysFindsTheNextScreensFirstButtonFocused) {
    // Back is made first but placed below Again, so the test tells the first button in drawing
    // order from the highest one on the screen.
    engine.buildList().add("Next", [this](Scene&) {
        GameObject& next = makeCanvas("Next");
        makeButton(next, "Back", {0, -200});
        makeButton(next, "Again", {0, 0});
    });
    tapKey(Key::Down);
    // The load waits until the end of a frame, so the first frame below still belongs to the old
    // scene and the second is the first one of the new scene.
    engine.loadScene("Next");
    frame();
    frame();
    EXPECT_EQ(focusedName(), "Back");
    EXPECT_TRUE(ui->focusVisible());

    // Not so after a touch: the player is pointing.
    input->pointerDown(1, {5, 5});
    input->pointerUp(1, {5, 5});
    frame();
    // Loads the same scene again, so the only difference from the first half is that the last
    // input was a touch.
    engine.loadScene("Next");
    frame();
    frame();
    EXPECT_EQ(ui->focused(), nullptr);
}

TEST_F(FocusTest, TheButtonUnderTheMouseIsHovered) {
    input->setHoverPoint(centreOf(settings.gameObject()));
    frame();
    EXPECT_EQ(ui->hovered(), &settings);
    // A point in the corner, away from the buttons: the mouse is still in the window but over
    // nothing, unlike the empty value used further down.
    input->setHoverPoint(glm::vec2(5, 5));
    frame();
    EXPECT_EQ(ui->hovered(), nullptr);
    input->setHoverPoint(centreOf(play.gameObject()));
    frame();
    EXPECT_EQ(ui->hovered(), &play);
    input->setHoverPoint(std::nullopt);  // the mouse left the window
    frame();
    EXPECT_EQ(ui->hovered(), nullptr);
}

// Drives FocusKeys directly, without running engine frames. The test therefore begins each input
// frame itself and passes the frame time to read().
TEST(FocusKeys, AHeldDirectionStepsOnceThenRepeatsAfterAPause) {
    UiWorld world;
    FocusKeys keys;
    world.input->setKeyHeld(Key::Down, true);
    std::vector<double> steps;
    double clock = 0;
    for (int frame = 0; frame < 60; ++frame) {  // one second at 60 frames a second
        world.input->beginFrame(static_cast<uint64_t>(frame + 1));
        if (keys.read(*world.input, 1.0f / 60).move == glm::ivec2(0, -1))
            steps.push_back(clock);
        // Advanced after the read, so the step made on the first frame is recorded at exactly 0.
        clock += 1.0 / 60;
    }
    // At once, then after the pause, then steadily: 0, 0.4, 0.52, 0.64, 0.76, 0.88, 1.0.
    ASSERT_GE(steps.size(), 6u);
    EXPECT_EQ(steps[0], 0.0);
    // A step can only fall on a whole frame, so it may be off by up to 1/60 of a second, about
    // 0.017.
    EXPECT_NEAR(steps[1], FocusKeys::kFirstRepeat, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(steps[2] - steps[1], FocusKeys::kRepeat, 1.0 / 60 + 1e-6);
    // The seventh step is due at 0.4 + 5 * 0.12 = 1.0, right at the end of the 60 frames. Rounding
    // decides whether it still gets in, so both 6 and 7 are accepted.
    EXPECT_LE(steps.size(), 7u);

    // The stick leaning the other way is a new direction: a step at once.
    GamepadState pad;
    pad.connected = true;
    pad.leftY = 0.9f;
    // Down is let go in the same frame, leaving the stick as the only direction held. Its positive
    // y gives an upward move of (0, 1).
    world.input->setKeyHeld(Key::Down, false);
    world.input->setGamepad(pad);
    world.input->beginFrame(100);
    EXPECT_EQ(keys.read(*world.input, 1.0f / 60).move, glm::ivec2(0, 1));
    world.input->beginFrame(101);
    EXPECT_EQ(keys.read(*world.input, 1.0f / 60).move, glm::ivec2(0)) << "held, not yet repeating";
}

}  // namespace
}  // namespace tv::test
