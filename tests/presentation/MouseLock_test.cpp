// The pointer in a driving scene: out of sight while the keys or a pad drive, back when the
// mouse is used, and shown again once the scene is gone.
#include "presentation/MouseLock.hpp"
#include "support/game_fixture.hpp"

namespace tv::testing {
namespace {

class MouseLockTest : public GameTest {
  protected:
    MouseLockTest() {
        load("Level1", [this](Scene& s) { lock = &s.createObject("Pointer").addComponent<MouseLock>(); });
    }
    bool shown() { return platform().input.cursorVisible(); }
    void frame() { engine.runFrame(1.0f / 60); }

    MouseLock* lock = nullptr;
};

TEST_F(MouseLockTest, HidesThePointerFromTheFirstFrameOfADrivingScene) {
    frame();
    EXPECT_FALSE(shown());
    EXPECT_TRUE(lock->pointerHidden());
}

TEST_F(MouseLockTest, TheMouseBringsThePointerBackAndTheKeysOrAPadHideItAgain) {
    frame();
    Input& input = platform().input;
    input.setHoverPoint(glm::vec2(300, 200));  // the mouse moves over the window
    frame();
    EXPECT_TRUE(shown());
    frame();
    EXPECT_TRUE(shown()) << "a mouse at rest stays in sight";

    input.setKeyHeld(Key::Up, true);  // the keyboard drives
    frame();
    EXPECT_FALSE(shown());
    input.setKeyHeld(Key::Up, false);

    input.pointerDown(Input::kMousePointerId, {300, 200});  // a click
    frame();
    EXPECT_TRUE(shown());
    input.pointerUp(Input::kMousePointerId, {300, 200});
    frame();

    GamepadState pad;
    pad.connected = true;
    pad.rightTrigger = 1;
    input.setGamepad(pad);
    frame();
    EXPECT_FALSE(shown());
}

TEST_F(MouseLockTest, TheNextSceneFindsThePointerShown) {
    frame();
    ASSERT_FALSE(shown());
    load("MainMenuScene", [](Scene& s) { s.createObject("Menu"); });
    EXPECT_TRUE(shown());
}

}  // namespace
}  // namespace tv::testing
