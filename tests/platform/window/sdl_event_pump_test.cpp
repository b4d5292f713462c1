/*
 * Feeds a real SdlEventPump on SDL's dummy video driver and checks what comes out in Input,
 * UiSystem and the engine's pause state. Tests push made-up SDL events or move a software
 * joystick, then call frame(), which pumps the queue and runs the engine once, and read the
 * result. Edges such as a key going down last a single frame, so the number of frame() calls
 * between a push and a check matters. Plain TEST cases need no window: they check the simulated
 * tilt, the sensor conversion, the dead zones and the axis scaling.
 */
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/input/input.hpp"
#include "platform/window/sdl_event_pump.hpp"
#include "platform/window/sdl_input_mapping.hpp"
#include "platform/input/simulated_tilt.hpp"
#include "platform/ui/ui_system.hpp"

namespace tv::test {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr float kFrame = 1.0f / 60;

/// Records the app pause notices a scene component hears.
class PauseRecorder : public Behaviour<PauseRecorder> {
  public:
    static constexpr const char* kTypeName = "PauseRecorder";
    void onApplicationPause(bool paused) override { notices.push_back(paused); }
    std::vector<bool> notices;
};

/// A hidden window on SDL's dummy video driver, an engine with Input and UiSystem, and the
/// pump between them. Events are pushed into SDL's queue as the window system would.
class SdlEventPumpTest : public ::testing::Test {
  protected:
    // Order matters here. The driver variables must be in the environment before SDL starts its
    // video subsystem, and UiSystem must be registered before the pump is built, because the pump
    // sets the screen size as it starts.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "SDL cannot start its dummy video driver here: " << SDL_GetError();
        // Set only once SDL is up. gtest still runs TearDown after a skip or a failed assertion in
        // SetUp, and this flag keeps it from quitting a subsystem that did not start.
        videoUp_ = true;
        window_ = SDL_CreateWindow("pump test", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        // The engine takes ownership through the unique_ptr. The raw pointer kept here stays
        // usable as long as engine_ holds the subsystem, and must not be deleted.
        input_ = &engine_.addSubsystem(std::make_unique<Input>());
        ui_ = &engine_.addSubsystem(std::make_unique<UiSystem>(engine_));
        pump_ = std::make_unique<SdlEventPump>(engine_, window_);
        // Whatever the window's creation queued is not part of any test.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        recorder_ = &engine_.scene().createObject("Watcher").addComponent<PauseRecorder>();
    }
    // Takes things down in reverse: the pump was given the window, and the window belongs to the
    // video subsystem. The window check covers a SetUp that stopped before creating one.
    void TearDown() override {
        pump_.reset();
        if (window_)
            SDL_DestroyWindow(window_);
        if (videoUp_)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    /// One frame as the window app runs it: the pump, then the engine.
    bool frame() {
        // The pump's answer is kept rather than returned at once, so the engine still runs in the
        // frame that reports a close and events queued beside it reach Input.
        const bool open = pump_->pump();
        engine_.runFrame(kFrame);
        return open;
    }
    // Counts simulated time, not clock time: 0.5 seconds is about 30 frames of 1/60, and a
    // remainder still gets a whole frame.
    void frames(float seconds) {
        for (float t = 0; t < seconds; t += kFrame)
            frame();
    }

    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on failure. A failed ASSERT here leaves this helper only; the calling test is marked
    // failed but carries on.
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // Fills in the scancode and leaves the key symbol at zero, so a test that passes shows the
    // pump going by the key's physical place rather than by the layout.
    static void key(SDL_Scancode scancode, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = scancode;
        push(e);
    }
    // Coordinates are window pixels from the top left. `which` tells a real mouse from the copy
    // SDL makes of a touch, which carries SDL_TOUCH_MOUSEID.
    static void mouseButton(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    // The relative fields stay zero, so the pointer delta a test reads has to come from the
    // difference of two positions.
    static void mouseMotion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }
    // SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not as
    // pixels. The default touch id stands for an ordinary touch device; SDL_MOUSE_TOUCHID would
    // mark a touch made from the mouse.
    static void finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    // data1 and data2 stay zero, so a size change pushed this way carries no size of its own.
    static void windowEvent(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    }
    static void appEvent(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        push(e);
    }

    /// A window row counted from the top, as the pump must hand it to Input.
    static float flipped(float row) { return static_cast<float>(kHeight - 1) - row; }

    Engine engine_;
    // These three point into objects that the engine or its scene owns. They stay null if SetUp
    // skips early.
    Input* input_ = nullptr;
    UiSystem* ui_ = nullptr;
    PauseRecorder* recorder_ = nullptr;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlEventPump> pump_;
    bool videoUp_ = false;
};

// Follows one press through four frames: down edge, held under repeats, up edge, nothing. The last
// frame is the one that proves the up edge does not linger.
TEST_F(SdlEventPumpTest, AKeyGivesOneDownEdgeIsHeldThroughRepeatsAndComesUp) {
    key(SDL_SCANCODE_N, true);
    frame();
    EXPECT_TRUE(input_->keyDown(Key::N));
    EXPECT_TRUE(input_->keyHeld(Key::N));

    key(SDL_SCANCODE_N, true, /*repeat=*/true);  // the system's auto-repeat
    key(SDL_SCANCODE_N, true, /*repeat=*/true);
    frame();
    EXPECT_FALSE(input_->keyDown(Key::N)) << "a repeat is no new press";
    EXPECT_TRUE(input_->keyHeld(Key::N));

    key(SDL_SCANCODE_N, false);
    frame();
    EXPECT_TRUE(input_->keyUp(Key::N));
    EXPECT_FALSE(input_->keyHeld(Key::N));
    frame();
    EXPECT_FALSE(input_->keyUp(Key::N));
}

// Several scancodes may share one key, as Escape and the back key do, or Return and keypad Enter.
// A scancode without a key gives nullopt, which a caller has to handle.
TEST_F(SdlEventPumpTest, ScancodesMapToTheGamesKeys) {
    const struct {
        SDL_Scancode scancode;
        std::optional<Key> key;
    } cases[] = {
        {SDL_SCANCODE_W, Key::W},
        {SDL_SCANCODE_A, Key::A},
        {SDL_SCANCODE_UP, Key::Up},
        {SDL_SCANCODE_RIGHT, Key::Right},
        {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_AC_BACK, Key::Escape},
        {SDL_SCANCODE_RETURN, Key::Return},
        {SDL_SCANCODE_KP_ENTER, Key::Return},
        {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_1, Key::Num1},
        {SDL_SCANCODE_9, Key::Num9},
        {SDL_SCANCODE_0, Key::Num0},
        {SDL_SCANCODE_F1, Key::F1},
        {SDL_SCANCODE_F12, Key::F12},
        {SDL_SCANCODE_Z, Key::Z},
        {SDL_SCANCODE_F13, std::nullopt},
        {SDL_SCANCODE_CAPSLOCK, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keyFromScancode(c.scancode), c.key) << SDL_GetScancodeName(c.scancode);

    // Two keys held at once arrive together, and an unknown key disturbs nothing.
    key(SDL_SCANCODE_UP, true);
    key(SDL_SCANCODE_H, true);
    key(SDL_SCANCODE_CAPSLOCK, true);
    frame();
    EXPECT_TRUE(input_->keyDown(Key::Up));
    EXPECT_TRUE(input_->keyDown(Key::H));
    // The first key counts as negative and the second as positive, so Up held alone gives 1.
    EXPECT_EQ(input_->axis(Key::Down, Key::Up), 1.0f);
}

// SDL counts rows from the top and Input from the bottom. In a 600-pixel window row 50 becomes 599
// - 50 = 549 and row 80 becomes 519, so a move of 30 rows down gives a delta of -30.
TEST_F(SdlEventPumpTest, TheMouseIsPointerZeroInBottomLeftPixels) {
    mouseMotion(10, 10);  // hovering touches nothing
    frame();
    EXPECT_EQ(input_->pointerCount(), 0);

    mouseButton(100, 50, true);
    frame();
    // The same pointer is read again after later frames without a new lookup, so the test relies
    // on Input keeping this entry in place until the press has ended.
    const Pointer* mouse = input_->findPointer(Input::kMousePointerId);
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->phase, PointerPhase::Began);
    EXPECT_EQ(mouse->position, glm::vec2(100, flipped(50)));

    mouseMotion(130, 80);
    frame();
    EXPECT_EQ(mouse->phase, PointerPhase::Moved);
    EXPECT_EQ(mouse->position, glm::vec2(130, flipped(80)));
    EXPECT_EQ(mouse->delta, glm::vec2(30, -30)) << "down the window is down the screen";

    mouseButton(130, 80, false);
    frame();
    // An ended pointer can still be read in the frame of the release. It is gone one frame later,
    // which is why another frame() comes before the count.
    EXPECT_EQ(mouse->phase, PointerPhase::Ended);
    frame();
    EXPECT_EQ(input_->pointerCount(), 0);

    mouseButton(5, 5, true, SDL_BUTTON_RIGHT);
    mouseButton(5, 5, false, SDL_BUTTON_RIGHT);
    frame();
    EXPECT_TRUE(input_->pointerEvents().empty()) << "only the left button taps";
}

TEST_F(SdlEventPumpTest, TheMouseHoversWhereverItIsAndNotOnceItLeavesOrAFingerTouches) {
    // Before the first mouse event there is no hover point at all, rather than one at (0, 0).
    EXPECT_FALSE(input_->hoverPoint());
    mouseMotion(40, 30);
    frame();
    ASSERT_TRUE(input_->hoverPoint());
    EXPECT_EQ(*input_->hoverPoint(), glm::vec2(40, flipped(30)));
    mouseButton(40, 30, true);
    mouseMotion(60, 30);
    frame();
    EXPECT_EQ(*input_->hoverPoint(), glm::vec2(60, flipped(30))) << "held or not";
    mouseButton(60, 30, false);
    windowEvent(SDL_WINDOWEVENT_LEAVE);
    frame();
    EXPECT_FALSE(input_->hoverPoint());
    mouseMotion(10, 10);
    // Queued after the real motion, so if it were accepted the hover point would be (20, 579)
    // instead of the expected (10, 589).
    mouseMotion(20, 20, SDL_TOUCH_MOUSEID);  // SDL's mouse copy of a finger
    frame();
    EXPECT_EQ(*input_->hoverPoint(), glm::vec2(10, flipped(10)));
    finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    frame();
    EXPECT_FALSE(input_->hoverPoint()) << "a finger hovers over nothing";
}

// Four presses go in and two pointers come out. Ids count up from 1 in order of arrival, whatever
// SDL calls the finger: 9001 becomes 1 and 42 becomes 2. The two events SDL derives from the other
// device are told apart by their device ids and dropped, or one touch would press twice.
TEST_F(SdlEventPumpTest, TwoFingersAreTwoPointersAndTheMouseSdlMakesOfThemIsDropped) {
    finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f);
    mouseButton(200, 300, true, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);  // SDL's copy of that touch
    finger(SDL_FINGERDOWN, 42, 1.0f, 0.0f);
    finger(SDL_FINGERDOWN, 0, 0.9f, 0.9f, SDL_MOUSE_TOUCHID);  // a touch SDL makes of a mouse
    frame();
    ASSERT_EQ(input_->pointerCount(), 2);
    EXPECT_EQ(input_->findPointer(Input::kMousePointerId), nullptr);
    const Pointer* first = input_->findPointer(1);
    const Pointer* second = input_->findPointer(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Fractions scale by the size minus one, so 1.0 lands on the last pixel, 799, and not one past
    // it. Here 0.25 gives x = 199.75; the second finger's y of 0, at the top, becomes 599 after
    // the flip.
    EXPECT_FLOAT_EQ(first->position.x, 0.25f * (kWidth - 1));
    EXPECT_FLOAT_EQ(first->position.y, 0.5f * (kHeight - 1));
    EXPECT_EQ(second->position, glm::vec2(kWidth - 1, kHeight - 1)) << "the top-right corner pixel";

    finger(SDL_FINGERMOTION, 42, 0.5f, 1.0f);
    finger(SDL_FINGERUP, 9001, 0.25f, 0.5f);
    frame();
    EXPECT_EQ(second->position, glm::vec2(0.5f * (kWidth - 1), 0)) << "id 2 stays with its finger";
    EXPECT_EQ(input_->findPointer(1)->phase, PointerPhase::Ended);

    // The lift of finger 9001 was reported as Ended in the frame before, so id 1 is free again.
    // Finger 42 sends nothing this time and must read Stationary under its old id 2.
    finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f);
    frame();
    ASSERT_NE(input_->findPointer(1), nullptr) << "a new finger takes the lowest free id";
    EXPECT_EQ(input_->findPointer(1)->phase, PointerPhase::Began);
    EXPECT_EQ(input_->findPointer(2)->phase, PointerPhase::Stationary);
}

TEST_F(SdlEventPumpTest, FingersBeyondWhatInputTracksAreIgnoredUntilOneLifts) {
    // The loop runs to kMaxPointers inclusive, so it presses one finger more than Input can track.
    for (int i = 0; i <= Input::kMaxPointers; ++i)
        finger(SDL_FINGERDOWN, 100 + i, 0.5f, 0.5f);
    frame();
    EXPECT_EQ(input_->pointerCount(), Input::kMaxPointers);
    // Lifting the untracked finger must not release someone else's pointer. Finger 100 came first
    // and holds id 1, so its lift is what lets finger 500 take that id.
    finger(SDL_FINGERUP, 100 + Input::kMaxPointers, 0.5f, 0.5f);  // the one that found no room
    finger(SDL_FINGERUP, 100, 0.5f, 0.5f);
    frame();
    finger(SDL_FINGERDOWN, 500, 0.5f, 0.5f);
    frame();
    ASSERT_NE(input_->findPointer(1), nullptr);
    EXPECT_EQ(input_->findPointer(1)->phase, PointerPhase::Began);
}

TEST_F(SdlEventPumpTest, LeavingTheWindowPausesTheAppOnceAndReleasesEverything) {
    // `leave` lists the steps that take the window away, and the first must be enough to pause.
    // `comeBack` lists the steps back, and only after the last may the app run again.
    const struct {
        const char* name;
        std::vector<std::function<void()>> leave;
        std::vector<std::function<void()>> comeBack;
    } cases[] = {
        {"focus", {[] { windowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }}, {[] {
             windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
         }}},
        {"minimise, which also takes focus",
         {[] { windowEvent(SDL_WINDOWEVENT_MINIMIZED); }, [] { windowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }},
         {[] { windowEvent(SDL_WINDOWEVENT_RESTORED); }, [] { windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); }}},
        {"the app goes to the background", {[] { appEvent(SDL_APP_WILLENTERBACKGROUND); }}, {[] {
             appEvent(SDL_APP_DIDENTERFOREGROUND);
         }}},
    };
    // The cases share one engine and pump, so each has to end unpaused with no key or pointer down
    // for the next to start clean. The notices are cleared by hand.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder_->notices.clear();
        key(SDL_SCANCODE_W, true);
        mouseButton(10, 10, true);
        finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
        frame();
        ASSERT_TRUE(input_->keyHeld(Key::W));

        // Only the first step runs before these checks, so minimising must pause before the focus
        // loss arrives. Cancelled can be read in this frame; the pointers, mouse and finger, are
        // gone by the count further down.
        c.leave.front()();
        frame();
        EXPECT_TRUE(engine_.applicationPaused());
        EXPECT_TRUE(pump_->pausedByWindow());
        EXPECT_FALSE(input_->keyHeld(Key::W)) << "a key lifted in another window must not stay down";
        ASSERT_EQ(input_->pointerCount(), 2);
        for (int i = 0; i < input_->pointerCount(); ++i)
            EXPECT_EQ(input_->pointer(i).phase, PointerPhase::Cancelled) << "taken away, never a click";
        // Further steps arrive while the app is already paused. They must not add a second notice,
        // which the comparison of the recorded notices would reveal.
        for (std::size_t i = 1; i < c.leave.size(); ++i) {
            c.leave[i]();
            frame();
        }
        frame();
        EXPECT_EQ(input_->pointerCount(), 0);

        // The restore alone is not enough while the window still lacks focus.
        for (const auto& step : c.comeBack) {
            // Runs before each step, so with two steps it is checked again between the restore and
            // the return of focus.
            EXPECT_TRUE(engine_.applicationPaused());
            step();
            frame();
        }
        EXPECT_FALSE(engine_.applicationPaused());
        EXPECT_EQ(recorder_->notices, (std::vector<bool>{true, false})) << "one notice each way";

        // Input works again, and the stale release SDL may still send changes nothing.
        key(SDL_SCANCODE_W, false);
        // Release and press fall in the same frame. W was already let go when the window was left,
        // so the release has nothing to undo and the press must still give a down edge.
        key(SDL_SCANCODE_W, true);
        frame();
        EXPECT_TRUE(input_->keyDown(Key::W));
        key(SDL_SCANCODE_W, false);
        // These releases belong to presses that were cancelled long before. They must not bring a
        // pointer back, and the second frame gives anything that ended time to go.
        mouseButton(10, 10, false);
        finger(SDL_FINGERUP, 3, 0.5f, 0.5f);
        frame();
        frame();
        EXPECT_EQ(input_->pointerCount(), 0);
    }
}

// pump() returns false in the call that meets the close or quit event, and the call after a close
// returns true again. A caller has to act on the false when it gets it.
TEST_F(SdlEventPumpTest, ClosingTheWindowOrQuittingEndsThePump) {
    EXPECT_TRUE(frame());
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(frame());
    EXPECT_TRUE(frame()) << "nothing left over once the close was reported";

    appEvent(SDL_QUIT);
    key(SDL_SCANCODE_P, true);  // queued behind the quit: still delivered
    EXPECT_FALSE(frame());
    EXPECT_TRUE(input_->keyDown(Key::P));
}

TEST_F(SdlEventPumpTest, ASizeChangeReachesTheUiAndPointerMapping) {
    EXPECT_EQ(ui_->screenSize(), glm::vec2(kWidth, kHeight)) << "set when the pump starts";
    SDL_SetWindowSize(window_, 1024, 768);
    // The dummy driver may or may not announce it; a real window does.
    windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    frame();
    EXPECT_EQ(ui_->screenSize(), glm::vec2(1024, 768));
    EXPECT_EQ(pump_->drawableSize(), glm::ivec2(1024, 768));
    mouseButton(0, 0, true);
    frame();
    // Row 0 flips with the new height: 768 - 1 - 0 = 767. A height remembered from the start would
    // give 599.
    EXPECT_EQ(input_->findPointer(Input::kMousePointerId)->position, glm::vec2(0, 767));
}

TEST_F(SdlEventPumpTest, KeyboardTiltRollsTheDeviceToTheSideAndBackToFlat) {
    if (pump_->hasAccelerometer())
        GTEST_SKIP() << "this machine has a real accelerometer, which takes the place of the keys";
    // Gravity in g along the device's own axes. Lying flat with the screen up, the whole pull is
    // along negative z.
    const glm::vec3 flat(0, 0, -1);
    frame();
    EXPECT_EQ(input_->accelerometer(), flat);

    key(SDL_SCANCODE_RIGHT, true);
    frame();
    frame();
    // Taken two frames into the roll, long before it is complete, so that the later reading can
    // show it growing.
    const float early = input_->accelerometer().x;
    EXPECT_GT(early, 0.0f) << "rolled right reads x > 0";
    frames(0.5f);
    // Half a second is enough to reach the limit. Rolling by that angle turns (0, 0, -1) into
    // (sin, 0, -cos), whose length stays 1.
    const float roll = glm::radians(SimulatedTilt::kMaxRollDegrees);
    EXPECT_GT(input_->accelerometer().x, early) << "the roll builds up over time";
    EXPECT_NEAR(input_->accelerometer().x, std::sin(roll), 1e-5f);
    EXPECT_NEAR(input_->accelerometer().z, -std::cos(roll), 1e-5f);
    EXPECT_NEAR(glm::length(input_->accelerometer()), 1.0f, 1e-5f) << "still one g of gravity";

    key(SDL_SCANCODE_RIGHT, false);
    frames(0.5f);
    EXPECT_NEAR(glm::distance(input_->accelerometer(), flat), 0.0f, 1e-5f) << "eases back to flat";

    key(SDL_SCANCODE_A, true);
    frames(0.5f);
    EXPECT_NEAR(input_->accelerometer().x, -std::sin(roll), 1e-5f) << "A rolls left";
}

// update() takes steering from -1 to 1 and a time in seconds. The roll moves towards steering
// times the full roll, by no more than the rate times the time, so 0.1 s covers a tenth of a
// second's worth and 10 s stops at the target.
TEST(SimulatedTiltTest, FollowsTheSteeringAtALimitedRate) {
    SimulatedTilt tilt;
    tilt.update(1, 0.1f);
    EXPECT_NEAR(tilt.rollDegrees(), 0.1f * SimulatedTilt::kRollDegreesPerSecond, 1e-4f);
    tilt.update(1, 10);
    EXPECT_FLOAT_EQ(tilt.rollDegrees(), SimulatedTilt::kMaxRollDegrees) << "never beyond full roll";
    tilt.update(-0.5f, 10);
    EXPECT_FLOAT_EQ(tilt.rollDegrees(), -0.5f * SimulatedTilt::kMaxRollDegrees) << "half steering, half roll";
    // If accepted, the first call would ease the roll towards 0 and the second would turn it into
    // NaN. Both must leave the half roll from before.
    tilt.update(0, std::nanf(""));
    tilt.update(std::nanf(""), -1);
    EXPECT_FLOAT_EQ(tilt.rollDegrees(), -0.5f * SimulatedTilt::kMaxRollDegrees) << "bad numbers move nothing";
}

// A sensor at rest reports the push that holds the device up, in m/s², while the game wants the
// pull of gravity in g. So the sign flips and the value is divided by standard gravity.
TEST(SdlInputMappingTest, AccelerometerSamplesBecomeGravityInG) {
    const float faceUp[3] = {0, 0, SDL_STANDARD_GRAVITY};
    EXPECT_EQ(accelerometerFromSensor(faceUp), glm::vec3(0, 0, -1));
    // Right edge lowered by 30 degrees: the push holding the device up leans toward its left.
    const float rolledRight[3] = {-0.5f * SDL_STANDARD_GRAVITY, 0, 0.866f * SDL_STANDARD_GRAVITY};
    const glm::vec3 g = accelerometerFromSensor(rolledRight);
    EXPECT_NEAR(g.x, 0.5f, 1e-6f);
    EXPECT_NEAR(g.z, -0.866f, 1e-6f);
    const float upright[3] = {0, SDL_STANDARD_GRAVITY, 0};
    EXPECT_EQ(accelerometerFromSensor(upright), glm::vec3(0, -1, 0))
        << "held upright, gravity pulls down the screen";
}

// The dead zone is round: it is measured on the length of (x, y), and what lies beyond it is
// stretched to reach 1 again as (length - zone) / (1 - zone). For (0.6, 0.6) the length is
// sqrt(0.72), about 0.849, and the direction is kept.
TEST(SdlInputMappingTest, DeadZonesCutRestingNoiseAndKeepFullTravel) {
    const struct {
        const char* name;
        float x, y;
        float expectX, expectY;
    } sticks[] = {
        {"resting noise", 0.1f, -0.1f, 0, 0},
        {"full right", 1, 0, 1, 0},
        {"full down", 0, -1, 0, -1},
        {"just past the edge starts near 0", kStickDeadZone + 0.01f, 0, 0.01f / (1 - kStickDeadZone), 0},
        {"diagonal keeps its direction", 0.6f, 0.6f,
         0.6f / std::sqrt(0.72f) * (std::sqrt(0.72f) - kStickDeadZone) / (1 - kStickDeadZone),
         0.6f / std::sqrt(0.72f) * (std::sqrt(0.72f) - kStickDeadZone) / (1 - kStickDeadZone)},
    };
    for (const auto& c : sticks) {
        SCOPED_TRACE(c.name);
        float x = c.x, y = c.y;
        applyStickDeadZone(x, y);
        EXPECT_NEAR(x, c.expectX, 1e-5f);
        EXPECT_NEAR(y, c.expectY, 1e-5f);
    }
    // SDL's axis range is lopsided, -32768 to 32767, yet both ends must reach exactly 1 in size. A
    // trigger runs from 0 to 1: a small value such as 1000, about 3% of the travel, counts as
    // rest, and a negative one gives 0.
    EXPECT_EQ(stickAxisFromSdl(-32768), -1.0f);
    EXPECT_EQ(stickAxisFromSdl(32767), 1.0f);
    EXPECT_EQ(triggerAxisFromSdl(1000), 0.0f);
    EXPECT_EQ(triggerAxisFromSdl(32767), 1.0f);
    EXPECT_EQ(triggerAxisFromSdl(-5), 0.0f);
}

/// A game controller SDL makes up in software, attached and driven as a plugged-in pad would be.
class VirtualPad {
  public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        deviceIndex_ = SDL_JoystickAttachVirtualEx(&desc);
        // The calls that set axes and buttons need an open joystick. If attaching or opening
        // fails, joystick_ stays null and attached() tells the test to skip.
        if (deviceIndex_ >= 0)
            joystick_ = SDL_JoystickOpen(deviceIndex_);
    }
    ~VirtualPad() { detach(); }
    bool attached() const { return joystick_ != nullptr; }
    // SDL applies a value set this way at its next joystick update, so a test has to run a frame
    // before it can read it.
    void axis(SDL_GameControllerAxis which, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick_, which, value);
    }
    void button(SDL_GameControllerButton which, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, which, down ? SDL_PRESSED : SDL_RELEASED);
    }
    // May run twice, once from a test and again from the destructor. The null check turns the
    // second call into nothing.
    void detach() {
        if (!joystick_)
            return;
        SDL_JoystickClose(joystick_);
        SDL_JoystickDetachVirtual(deviceIndex_);
        joystick_ = nullptr;
    }

  private:
    int deviceIndex_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(SdlEventPumpTest, AGamepadIsOpenedWhenPluggedInAndReadWithDeadZones) {
    // SDL drops pad input while no window has keyboard focus, and the hidden test window never has it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    VirtualPad pad;
    if (!pad.attached())
        GTEST_SKIP() << "SDL has no virtual joysticks here: " << SDL_GetError();
    frame();
    ASSERT_EQ(pump_->gamepadCount(), 1);
    frame();
    EXPECT_TRUE(input_->gamepad().connected);

    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away from the player
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 3000);   // resting noise
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    frame();
    const GamepadState& state = input_->gamepad();
    // SDL's stick y grows downward, so -32768 must come out positive. The stick is pushed into a
    // corner: held to a length of 1, each axis would read about 0.71, and the bound of 0.6 leaves
    // room for that.
    EXPECT_GT(state.leftX, 0.6f);
    EXPECT_GT(state.leftY, 0.6f) << "up is positive";
    EXPECT_EQ(state.rightX, 0.0f);
    EXPECT_EQ(state.rightTrigger, 1.0f);
    EXPECT_TRUE(input_->gamepadButtonDown(GamepadButton::South));

    frames(0.5f);
    if (!pump_->hasAccelerometer()) {
        EXPECT_GT(input_->accelerometer().x, 0.3f) << "the left stick rolls the simulated device";
    }

    // The pad itself still has A and the trigger pressed. While paused they must read as let go,
    // yet the pad stays connected.
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    frame();
    frame();
    EXPECT_TRUE(input_->gamepad().connected);
    EXPECT_FALSE(input_->gamepad().held(GamepadButton::South)) << "a paused window reads the pad as let go";
    EXPECT_EQ(input_->gamepad().rightTrigger, 0.0f);

    pad.detach();
    frame();
    frame();
    EXPECT_EQ(pump_->gamepadCount(), 0);
    EXPECT_FALSE(input_->gamepad().connected);
}

// The pads are not merged. Y on the first pad makes it the one read, so East goes false although
// the second still holds B; once the first is gone, that same B shows again without a new press.
TEST_F(SdlEventPumpTest, WithTwoPadsThePadPressedOnLastIsTheOneRead) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    VirtualPad first;
    VirtualPad second;
    if (!first.attached() || !second.attached())
        GTEST_SKIP() << "SDL has no virtual joysticks here: " << SDL_GetError();
    frame();
    ASSERT_EQ(pump_->gamepadCount(), 2);
    second.button(SDL_CONTROLLER_BUTTON_B, true);
    frame();
    frame();
    EXPECT_TRUE(input_->gamepad().held(GamepadButton::East));
    first.button(SDL_CONTROLLER_BUTTON_Y, true);
    frame();
    frame();
    EXPECT_TRUE(input_->gamepad().held(GamepadButton::North));
    EXPECT_FALSE(input_->gamepad().held(GamepadButton::East));
    first.detach();
    frame();
    frame();
    EXPECT_TRUE(input_->gamepad().held(GamepadButton::East)) << "the pad left attached takes over";
}

// The switch in Input takes effect when the next frame runs. SDL_ShowCursor with SDL_QUERY reports
// the cursor's state and changes nothing.
TEST_F(SdlEventPumpTest, TheCursorFollowsInputsSwitch) {
    frame();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    input_->setCursorVisible(false);
    frame();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    input_->setCursorVisible(true);
    frame();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

}  // namespace
}  // namespace tv::test
