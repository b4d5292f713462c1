/*
 * Checks how fingers hold buttons: several at once, two on one button, dragged away, cancelled, or
 * cut short by hiding the button or changing the scene. Some tests call the UiSystem directly and
 * see the result at once; others feed the Input, whose events are handled when the next frame
 * runs. PressProbe and FrameCounter are components that record what game code sees during its
 * update. A press and a click are separate matters here: a click needs the finger to lift over the
 * button it holds.
 */
#include "platform/core/scene.hpp"
#include "ui_fixture.hpp"

namespace tv::test {
namespace {

/// Notes, every frame, whether the buttons it watches are held.
class PressProbe : public Behaviour<PressProbe> {
  public:
    static constexpr const char* kTypeName = "PressProbe";
    // Both button pointers must be set before the first frame runs, as they are used without a
    // check.
    void update() override { seen.push_back({gas->isPressed(), steer->isPressed()}); }

    Button* gas = nullptr;
    Button* steer = nullptr;
    std::vector<std::pair<bool, bool>> seen;
};

// The on-screen driving controls: a gas pedal bottom-right and a steering button bottom-left.
class PressTest : public UiFixture {
  protected:
    // On the 1280x720 screen Gas is centred at (1140, 110) and Left at (140, 110), each 150 pixels
    // wide, so the two are far apart and a touch cannot land on both.
    PressTest()
        : canvas(makeCanvas("DrivingControls")),
          gas(makeButton(canvas, "Gas", {500, -250}, {150, 150})),
          steer(makeButton(canvas, "Left", {-500, -250}, {150, 150})) {}

    GameObject& canvas;
    Button& gas;
    Button& steer;
};

TEST_F(PressTest, TwoFingersHoldGasAndSteeringAtOnce) {
    EXPECT_EQ(ui->pointerDown(1, centreOf(gas.gameObject())), &gas);
    EXPECT_EQ(ui->pointerDown(2, centreOf(steer.gameObject())), &steer);
    EXPECT_TRUE(gas.isPressed());
    EXPECT_TRUE(steer.isPressed());
    EXPECT_EQ(ui->heldBy(1), &gas);
    EXPECT_EQ(ui->heldBy(2), &steer);

    // Lifting the gas finger over the pedal clicks it; the steering finger keeps holding.
    EXPECT_EQ(ui->pointerUp(1, centreOf(gas.gameObject())), &gas);
    // The click is reported by the return value above, while the hold ends on its own account; the
    // two fingers are tracked separately by their numbers.
    EXPECT_FALSE(gas.isPressed());
    EXPECT_TRUE(steer.isPressed());

    // A finger that slides off before lifting releases without a click.
    EXPECT_EQ(ui->pointerUp(2, glm::vec2{640, 600}), nullptr);
    EXPECT_FALSE(steer.isPressed());
    EXPECT_EQ(clicked, (std::vector<std::string>{"Gas"}));
}

TEST_F(PressTest, ButtonStaysPressedUntilTheLastFingerOnItLifts) {
    ui->pointerDown(1, centreOf(gas.gameObject()));
    // 20 pixels to the side is still on the pedal, which reaches 75 pixels from its centre. A
    // different finger number makes it a second press.
    ui->pointerDown(2, centreOf(gas.gameObject()) + glm::vec2(20, 0));
    EXPECT_EQ(gas.pressCount(), 2);
    // Cancelling takes the count from 2 to 1 without a click, which is why just one "Gas" is
    // expected at the end.
    ui->cancelPointer(1);
    EXPECT_TRUE(gas.isPressed());
    ui->pointerUp(2, centreOf(gas.gameObject()));
    EXPECT_FALSE(gas.isPressed());
    EXPECT_EQ(clicked, (std::vector<std::string>{"Gas"}));
}

TEST_F(PressTest, PointerEventsFromInputAreHandledAtTheStartOfTheFrame) {
    GameObject& probeObject = engine.scene().createObject("Probe");
    PressProbe& probe = probeObject.addComponent<PressProbe>();
    probe.gas = &gas;
    probe.steer = &steer;

    input->pointerDown(1, centreOf(gas.gameObject()));
    input->pointerDown(2, centreOf(steer.gameObject()));
    EXPECT_FALSE(gas.isPressed()) << "fed events wait for the next frame";
    frame();
    input->pointerUp(1, centreOf(gas.gameObject()));
    frame();
    input->pointerUp(2, centreOf(steer.gameObject()));
    frame();

    using Seen = std::vector<std::pair<bool, bool>>;
    // One entry for each frame. The events are handled before update() runs, so the probe sees a
    // press or a release in the very frame that handles it.
    EXPECT_EQ(probe.seen, (Seen{{true, true}, {false, true}, {false, false}}));
    EXPECT_EQ(clicked, (std::vector<std::string>{"Gas", "Left"}));
}

TEST_F(PressTest, HeldButtonFollowsItsFingerWithoutLettingGo) {
    const glm::vec2 start = centreOf(steer.gameObject());
    input->pointerDown(4, start);
    frame();
    EXPECT_EQ(ui->holdPosition(steer), start);
    // Dragged well off the button, as a finger turning a steering wheel does.
    input->pointerMove(4, start + glm::vec2(300, 40));
    frame();
    EXPECT_TRUE(steer.isPressed());
    // The point is the finger's, not limited to the button: (140, 110) becomes (440, 150), while
    // the button ends at x = 215.
    EXPECT_EQ(ui->holdPosition(steer), start + glm::vec2(300, 40));
    input->pointerUp(4, start + glm::vec2(300, 40));
    frame();
    EXPECT_FALSE(ui->holdPosition(steer).has_value());
    EXPECT_TRUE(clicked.empty()) << "lifted away from the button: no click";
}

TEST_F(PressTest, HidingAHeldButtonLetsGoOfIt) {
    ui->pointerDown(1, centreOf(gas.gameObject()));
    Image& image = *gas.getComponent<Image>();
    image.setEnabled(false);  // the driving buttons are hidden during the countdown
    // Already true before a frame has run, so code asking in the same frame does not see a hidden
    // pedal as held.
    EXPECT_FALSE(gas.isPressed());
    frame();
    EXPECT_EQ(gas.pressCount(), 0);

    // Shown again under a finger that never lifted: not pressed until pressed anew.
    image.setEnabled(true);
    EXPECT_FALSE(gas.isPressed());
    // The finger lost its hold when the image went off. Lifting it over the visible button is
    // therefore no click.
    EXPECT_EQ(ui->pointerUp(1, centreOf(gas.gameObject())), nullptr);
    EXPECT_TRUE(clicked.empty());
}

TEST_F(PressTest, PressOnNothingHoldsNothing) {
    EXPECT_EQ(ui->pointerDown(1, glm::vec2{640, 360}), nullptr);
    EXPECT_EQ(ui->heldBy(1), nullptr);
    // Lifting over a button is not enough for a click: the press has to have started on it.
    EXPECT_EQ(ui->pointerUp(1, centreOf(gas.gameObject())), nullptr);
    EXPECT_TRUE(clicked.empty());
}

/// Counts its frame updates.
class FrameCounter : public Behaviour<FrameCounter> {
  public:
    static constexpr const char* kTypeName = "FrameCounter";
    void update() override { ++*updates; }
    // Points to a counter outside the scene, because the component goes away with its scene while
    // the test still needs the number.
    int* updates = nullptr;
};

TEST(UiFrameLoop, SceneLoadAskedByAClickHappensAfterTheFrame) {
    UiWorld world;
    Engine& engine = world.engine;
    int menuUpdates = 0;
    uint64_t clickFrame = 0;
    engine.buildList().add("Menu", [&](Scene& scene) {
        GameObject& canvas = world.makeCanvas("Canvas");
        world.makeButton(canvas, "Play", {0, 0}).addListener([&] {
            clickFrame = engine.time().frameCount;
            // Only asks for the load. The scene, with the button whose handler is running here,
            // stays in place until the frame is over.
            engine.loadScene("Level");
        });
        world.makeButton(canvas, "Horn", {0, -200});
        scene.createObject("Counter").addComponent<FrameCounter>().updates = &menuUpdates;
    });
    engine.buildList().add("Level", [&](Scene&) {
        world.makeButton(world.makeCanvas("Hud"), "Pause", {0, 0});
    });
    ASSERT_TRUE(engine.loadSceneNow("Menu"));

    const glm::vec2 play = world.centreOf(*engine.scene().findPath("Canvas/Play"));
    // Finger 7 is put down and not lifted before the scene changes, so that a hold is still open
    // when its button goes away.
    world.input->pointerDown(7, world.centreOf(*engine.scene().findPath("Canvas/Horn")));
    world.input->pointerDown(1, play);
    world.input->pointerUp(1, play);
    world.frame();

    // The click was handled inside the frame just run, not put off to the next one.
    EXPECT_EQ(clickFrame, engine.time().frameCount);
    EXPECT_EQ(menuUpdates, 1) << "the menu still ran the frame in which it was left";
    EXPECT_EQ(engine.scene().name(), "Level");
    // The finger held on the old scene's horn holds nothing in the new one.
    EXPECT_EQ(world.ui->heldBy(7), nullptr);
    // Lifted at the screen centre, right over the new Pause button, and still no click, since the
    // press belonged to the old scene.
    EXPECT_EQ(world.ui->pointerUp(7, glm::vec2{640, 360}), nullptr);
    // A new tap at the same place does work, so the leftover finger has not blocked the new scene.
    EXPECT_EQ(world.nameOf(world.ui->tap(glm::vec2{640, 360})), "Pause");
}

}  // namespace
}  // namespace tv::test
