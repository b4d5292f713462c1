#pragma once
// Looking at a real scene's screens the way a player does: objects by path, where they stand on the
// window, and taps that run the frame they land in.
#include <string>

#include "platform/ui/button.hpp"
#include "platform/ui/ui_system.hpp"
#include "scenes/scene_list.hpp"
#include "support/game_fixture.hpp"

namespace tv::testing {

/// A game fixture with every game scene in its build list.
class ScreenProbe : public GameTest {
  protected:
    static constexpr float kFrame = 1.0f / 60;

    ScreenProbe() { registerGameScenes(engine.buildList()); }

    /// The object at "A/B/C" in the scene now (a failure when there is none).
    GameObject& at(const std::string& path) {
        GameObject* object = scene().findPath(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    /// Where the rectangle at `path` stands on the window, pixels from the bottom left.
    ScreenRect rect(const std::string& path) { return *platform().ui.screenRect(at(path)); }
    /// Taps the button at `path` and runs a frame; false when nothing took the tap.
    bool tap(const std::string& path) {
        Button* clicked = platform().ui.tap(at(path));
        engine.runFrame(kFrame);
        return clicked != nullptr;
    }
};

}  // namespace tv::testing
