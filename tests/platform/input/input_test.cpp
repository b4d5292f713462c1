/*
 * Feeds keys, pointers, gamepad states and tilt into Input and checks what a game sees of them in
 * each frame. Keys, pointers and gamepad states wait until the next frame begins, while the
 * accelerometer applies at once. Most tests therefore feed something, run a frame and then read,
 * and run another frame to see edges and finished touches disappear. The last test records the
 * feeds through an observer and plays them into a second Input, which must end up in the same
 * state.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/input/input.hpp"

namespace tv::test {
namespace {

class InputTest : public ::testing::Test {
  protected:
    // The engine takes over the Input and hands back a reference, which is good for as long as the
    // engine lives.
    InputTest() : input(engine.addSubsystem(std::make_unique<Input>())) {}
    void frame() { engine.runFrame(1.0f / 60); }

    // Has to stay declared before input: members are built in this order, and input is bound by a
    // call on the engine.
    Engine engine;
    Input& input;
};

struct KeyState {
    bool down, held, up;
    // Comparing the three flags as one value lets a single check cover a key's whole state in a
    // frame.
    bool operator==(const KeyState&) const = default;
};

// Found by GoogleTest through the type's namespace, so a failed comparison prints the flags in
// readable form.
std::ostream& operator<<(std::ostream& out, const KeyState& s) {
    return out << "{down " << s.down << ", held " << s.held << ", up " << s.up << "}";
}

TEST_F(InputTest, KeyEdgesLastExactlyOneFrame) {
    // The two lists run in parallel: entry i of beforeFrame is fed, one frame runs, and entry i of
    // frames is what must be seen. They need the same length.
    struct Case {
        const char* name;
        std::vector<std::function<void(Input&)>> beforeFrame;  ///< what is fed in before each frame
        std::vector<KeyState> frames;                          ///< state of N seen in each frame
    };
    auto none = [](Input&) {};
    // A press needs no release: the key is down and held for one frame and goes up by itself in
    // the next.
    auto press = [](Input& in) { in.pressKey(Key::N); };
    auto hold = [](Input& in) { in.setKeyHeld(Key::N, true); };
    auto lift = [](Input& in) { in.setKeyHeld(Key::N, false); };
    // Both edges fall into one frame. The key ends up released, so that frame shows down and up
    // but not held.
    auto tapBetweenFrames = [](Input& in) {
        in.setKeyHeld(Key::N, true);
        in.setKeyHeld(Key::N, false);
    };
    // A press of a key already held gives no second down edge and, in the frame after, no release
    // either: the key stays held until it is lifted.
    const Case cases[] = {
        {"short press", {press, none, none}, {{1, 1, 0}, {0, 0, 1}, {0, 0, 0}}},
        {"hold and release",
         {hold, none, none, lift, none},
         {{1, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}},
        {"down and up between two frames is not lost", {tapBetweenFrames, none}, {{1, 0, 1}, {0, 0, 0}}},
        {"short press of a held key changes nothing", {hold, press, none}, {{1, 1, 0}, {0, 1, 0}, {0, 1, 0}}},
        {"release of a key never held", {lift}, {{0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own engine, because a key may still be held when a case ends and
        // would spoil the edges of the next one.
        Engine fresh;
        Input& in = fresh.addSubsystem(std::make_unique<Input>());
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            c.beforeFrame[i](in);
            fresh.runFrame(1.0f / 60);
            EXPECT_EQ((KeyState{in.keyDown(Key::N), in.keyHeld(Key::N), in.keyUp(Key::N)}), c.frames[i])
                << "frame " << i + 1;
        }
    }
}

TEST_F(InputTest, FedKeysWaitForTheNextFrame) {
    input.pressKey(Key::Space);
    // Nothing is visible yet, since no frame has begun after the feed.
    EXPECT_FALSE(input.keyDown(Key::Space));
    frame();
    EXPECT_TRUE(input.keyDown(Key::Space));
}

/// Counts the frames in which the back key went down, as the menu's frame step does.
class BackKeyWatcher : public Behaviour<BackKeyWatcher> {
  public:
    static constexpr const char* kTypeName = "BackKeyWatcher";
    void update() override {
        // Input is looked up through the engine, so this component needs an engine that has that
        // subsystem.
        if (engine().findSubsystem<Input>()->backKeyDown())
            ++presses;
    }
    int presses = 0;
};

TEST_F(InputTest, BackKeyIsSeenOnceByFrameUpdates) {
    BackKeyWatcher& watcher = engine.scene().createObject("Menu").addComponent<BackKeyWatcher>();
    EXPECT_TRUE(input.pressKey("Escape"));
    engine.runFor(0.1f);
    // One, however many frames runFor makes of the 0.1 s: the down edge is gone after the first of
    // them.
    EXPECT_EQ(watcher.presses, 1);
    input.setKeyHeld(Key::Escape, true);  // held down: still one press
    engine.runFor(0.1f);
    EXPECT_EQ(watcher.presses, 2);
}

TEST_F(InputTest, KeysAreFoundByNameAndUnknownNamesChangeNothing) {
    // Goes through the keys by casting, which relies on Key being numbered from 0 to kKeyCount - 1
    // without gaps.
    for (int i = 0; i < kKeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        EXPECT_EQ(keyFromName(keyName(key)), key) << keyName(key);
    }
    // Case does not matter and some keys have several names, but the text is not trimmed: "Escape
    // " with a trailing space finds nothing.
    const struct {
        const char* name;
        std::optional<Key> key;
    } cases[] = {
        {"escape", Key::Escape}, {"Esc", Key::Escape}, {"Back", Key::Escape},    {"enter", Key::Return},
        {"w", Key::W},           {"UpArrow", Key::Up}, {"space", Key::Space},    {"7", Key::Num7},
        {"F13", std::nullopt},   {"", std::nullopt},   {"Escape ", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(keyFromName(c.name), c.key) << '"' << c.name << '"';

    EXPECT_FALSE(input.pressKey("Nitro"));
    EXPECT_FALSE(input.setKeyHeld("Nitro", true));
    // The frame gives anything wrongly queued by the refused names a chance to show up.
    frame();
    for (int i = 0; i < kKeyCount; ++i)
        EXPECT_FALSE(input.keyDown(static_cast<Key>(i)));
}

TEST_F(InputTest, AxisFromTwoKeys) {
    input.setKeyHeld(Key::Left, true);
    frame();
    // The first key counts as -1 and the second as +1, so holding both gives 0. Left stays held
    // over the frames until it is released.
    EXPECT_EQ(input.axis(Key::Left, Key::Right), -1.0f);
    input.setKeyHeld(Key::Right, true);
    frame();
    EXPECT_EQ(input.axis(Key::Left, Key::Right), 0.0f);
    input.setKeyHeld(Key::Left, false);
    frame();
    EXPECT_EQ(input.axis(Key::Left, Key::Right), 1.0f);
}

TEST_F(InputTest, AccelerometerTakesEffectAtOnceAndRefusesBrokenNumbers) {
    EXPECT_EQ(input.accelerometer(), glm::vec3(0, 0, -1)) << "a device at rest, lying face up";
    // Only the broken component is replaced by 0; the other two are kept. No frame runs before the
    // check.
    input.setAccelerometer({0.3f, std::nanf(""), -0.9f});
    EXPECT_EQ(input.accelerometer(), glm::vec3(0.3f, 0, -0.9f));
}

TEST_F(InputTest, GamepadIsClampedAndReportsButtonEdges) {
    // A gamepad is fed as one complete state. Sticks are limited to -1 to 1 and triggers to 0 to
    // 1, so -3 becomes -1, 1.5 becomes 1 and -0.2 becomes 0, while a value that is not a number
    // becomes 0.
    GamepadState pad;
    pad.connected = true;
    pad.leftX = -3;
    pad.leftY = std::nanf("");
    pad.rightTrigger = 1.5f;
    pad.leftTrigger = -0.2f;
    pad.setHeld(GamepadButton::South, true);
    input.setGamepad(pad);
    EXPECT_FALSE(input.gamepad().connected) << "applied with the next frame";
    frame();
    EXPECT_TRUE(input.gamepad().connected);
    EXPECT_EQ(input.gamepad().leftX, -1.0f);
    EXPECT_EQ(input.gamepad().leftY, 0.0f);
    EXPECT_EQ(input.gamepad().rightTrigger, 1.0f);
    EXPECT_EQ(input.gamepad().leftTrigger, 0.0f);
    EXPECT_TRUE(input.gamepadButtonDown(GamepadButton::South));
    frame();
    // Without a new state the last one stays in force: the button is still held, but its edge is
    // over.
    EXPECT_FALSE(input.gamepadButtonDown(GamepadButton::South));
    EXPECT_TRUE(input.gamepad().held(GamepadButton::South));
    pad.setHeld(GamepadButton::South, false);
    input.setGamepad(pad);
    frame();
    EXPECT_TRUE(input.gamepadButtonUp(GamepadButton::South));
}

TEST_F(InputTest, PointersGoThroughTheirPhasesFrameByFrame) {
    input.pointerDown(3, {100, 100});
    frame();
    ASSERT_EQ(input.pointerCount(), 1);
    EXPECT_EQ(input.pointer(0).phase, PointerPhase::Began);
    frame();
    EXPECT_EQ(input.findPointer(3)->phase, PointerPhase::Stationary);
    // Both moves fall into one frame, so delta spans them together, from (100, 100) to (130, 90),
    // which is (30, -10). The start position stays where the finger touched down.
    input.pointerMove(3, {110, 95});
    input.pointerMove(3, {130, 90});
    frame();
    EXPECT_EQ(input.findPointer(3)->phase, PointerPhase::Moved);
    EXPECT_EQ(input.findPointer(3)->delta, glm::vec2(30, -10));
    EXPECT_EQ(input.findPointer(3)->startPosition, glm::vec2(100, 100));
    input.pointerUp(3, {130, 90});
    frame();
    // A lifted pointer stays listed for one more frame, so that its end can be seen, and is gone
    // in the next.
    EXPECT_EQ(input.findPointer(3)->phase, PointerPhase::Ended);
    frame();
    EXPECT_EQ(input.pointerCount(), 0);
    EXPECT_EQ(input.findPointer(3), nullptr);
}

TEST_F(InputTest, PointerEventsOfAFrameKeepTheirOrderAndDropWhatCannotApply) {
    input.pointerMove(9, {1, 1});  // never touched down
    input.pointerDown(1, {10, 10});
    input.pointerUp(1, {12, 10});
    input.pointerDown(1, {50, 50});  // the same finger again within the frame
    frame();
    std::vector<PointerEventKind> kinds;
    for (const PointerEvent& e : input.pointerEvents())
        kinds.push_back(e.kind);
    // The move of pointer 9 is dropped because that pointer never went down. The three events of
    // pointer 1 all remain, although its state shows only the second touch, begun at (50, 50).
    EXPECT_EQ(kinds, (std::vector<PointerEventKind>{PointerEventKind::Down, PointerEventKind::Up,
                                                    PointerEventKind::Down}));
    EXPECT_EQ(input.findPointer(1)->phase, PointerPhase::Began);
    EXPECT_EQ(input.findPointer(1)->position, glm::vec2(50, 50));
    frame();
    // Events belong to a single frame, while the finger still down stays in the pointer list.
    EXPECT_TRUE(input.pointerEvents().empty());
    EXPECT_EQ(input.pointerCount(), 1);
}

TEST_F(InputTest, TouchesBeyondTheLimitAreIgnored) {
    // The loop includes the limit itself, so it feeds one touch too many, the one with id
    // kMaxPointers. That touch's release is dropped as well, which leaves exactly one event for
    // each accepted touch.
    for (int id = 0; id <= Input::kMaxPointers; ++id)
        input.pointerDown(id, {float(id), 0});
    input.pointerUp(Input::kMaxPointers, {0, 0});
    frame();
    EXPECT_EQ(input.pointerCount(), Input::kMaxPointers);
    EXPECT_EQ(input.findPointer(Input::kMaxPointers), nullptr);
    EXPECT_EQ(input.pointerEvents().size(), static_cast<std::size_t>(Input::kMaxPointers));
}

TEST_F(InputTest, ReleaseAllLeavesNothingStuckDown) {
    input.setKeyHeld(Key::W, true);
    input.pointerDown(1, {10, 10});
    frame();
    // By now W and pointer 1 are applied, while A and pointer 2 are only queued. The release must
    // reach both kinds, or the queued ones would be stuck down from the next frame on.
    input.setKeyHeld(Key::A, true);  // fed in but not yet applied
    input.pointerDown(2, {20, 20});
    input.releaseAll();
    frame();
    EXPECT_TRUE(input.keyUp(Key::W));
    EXPECT_FALSE(input.keyHeld(Key::W));
    EXPECT_FALSE(input.keyHeld(Key::A));
    EXPECT_EQ(input.findPointer(1)->phase, PointerPhase::Cancelled);
    // A touch cancelled before its first frame still shows up once, as cancelled, rather than
    // vanishing unseen.
    EXPECT_EQ(input.findPointer(2)->phase, PointerPhase::Cancelled);
    frame();
    EXPECT_EQ(input.pointerCount(), 0);
}

TEST_F(InputTest, FrameBeginsOnceHoweverOftenItIsAsked) {
    input.pressKey(Key::H);
    frame();
    // This is the number of the frame already begun, so the call must do nothing. Beginning it
    // again would end the down edge of H before anybody had read it.
    input.beginFrame(engine.time().frameCount);  // a second subsystem making sure of the frame
    EXPECT_TRUE(input.keyDown(Key::H));
}

}  // namespace
}  // namespace tv::test

namespace tv::test {
namespace {

// What is fed from outside is observed once each, in order, a release of everything as one feed;
// fed again into another Input it leaves that one in the same state.
TEST_F(InputTest, EverythingFedIsObservedOnceAndFeedingItAgainGivesTheSameState) {
    std::vector<InputFeed> seen;
    // The observer writes into a local vector, but input belongs to the fixture and outlives it,
    // so the observer is taken off again before the test ends.
    input.setFeedObserver([&seen](const InputFeed& f) { seen.push_back(f); });
    input.setKeyHeld(Key::Up, true);
    input.pressKey(Key::N);
    input.pointerDown(3, {10, 20});
    input.pointerMove(3, {15, 25});
    input.setAccelerometer({0.2f, 0, -1});
    GamepadState pad;
    pad.connected = true;
    pad.leftX = -0.5f;
    input.setGamepad(pad);
    input.setHoverPoint(glm::vec2(5, 6));
    frame();
    input.releaseAll();  // releases Up and cancels pointer 3: one feed
    input.setKeyHeld(Key::Left, true);
    frame();
    using K = InputFeed::Kind;
    // Nine feeds: seven before the first frame and two after it. A press is one feed rather than a
    // down and an up, and the release of everything is one feed whatever it lets go.
    const std::vector<K> kinds = {K::KeyDown, K::KeyPress, K::PointerDown, K::PointerMove, K::Tilt,
                                  K::Gamepad, K::Hover,    K::ReleaseAll,  K::KeyDown};
    ASSERT_EQ(seen.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(seen[i].kind, kinds[i]) << i;
    EXPECT_EQ(seen[2].pointer, 3);
    EXPECT_EQ(seen[3].point, glm::vec2(15, 25));
    EXPECT_FLOAT_EQ(seen[5].gamepad.leftX, -0.5f);

    Engine other;
    Input& copy = other.addSubsystem(std::make_unique<Input>());
    // The replay is split where the recording ran its first frame. Fed all at once, presses and
    // releases would meet in one frame instead of two.
    for (std::size_t i = 0; i < 7; ++i)
        copy.feed(seen[i]);
    other.runFrame(1.0f / 60);
    for (std::size_t i = 7; i < seen.size(); ++i)
        copy.feed(seen[i]);
    other.runFrame(1.0f / 60);
    // At the end Up has been released, the press of N is over and only Left is held, in both
    // engines.
    for (const Key key : {Key::Up, Key::N, Key::Left})
        EXPECT_EQ(copy.keyHeld(key), input.keyHeld(key)) << keyName(key);
    EXPECT_EQ(copy.pointerCount(), input.pointerCount());
    EXPECT_EQ(copy.accelerometer(), input.accelerometer());
    EXPECT_FLOAT_EQ(copy.gamepad().leftX, input.gamepad().leftX);
    EXPECT_EQ(copy.hoverPoint(), input.hoverPoint());
    input.setFeedObserver(nullptr);
    input.pressKey(Key::A);
    EXPECT_EQ(seen.size(), kinds.size()) << "no observer, nothing seen";
}

}  // namespace
}  // namespace tv::test
