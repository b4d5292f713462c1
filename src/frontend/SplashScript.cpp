#include "frontend/SplashScript.hpp"

#include "platform/surface/platform.hpp"
#include "state/scene_names.hpp"

namespace tv {

void SplashScript::awake() {
    startRoutine(Load());
}

Routine SplashScript::Load() {
    Device& device = platform().device;
    device.setBusyIndicatorStyle(BusyIndicatorStyle::SmallInverted);
    device.startBusyIndicator();
    co_await nextFrame();
}

void SplashScript::start() {
    // A level may have left the game frozen, and the delay below counts game time.
    engine().setTimeScale(1);
    platform().device.startBusyIndicator();
    log().info("start loading");
    invoke(&SplashScript::MenuLoadCall, kMenuDelay);
}

void SplashScript::MenuLoadCall() {
    log().info("yes loading");
    engine().loadSceneAsync(scenes::kMainMenuIndex);
}

}  // namespace tv
