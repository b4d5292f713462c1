#include "presentation/MouseLock.hpp"

#include <cmath>

#include "platform/surface/platform.hpp"

namespace tv {
namespace {

// Below these a resting pad's drift, not a player driving.
constexpr float kPedalAtRest = 0.1f;
constexpr float kSteerAtRest = 0.2f;

// Pedals, steering or handbrake asked for by the keyboard, a gamepad or a held command.
bool drivenByDevices(const DrivingInput& driving) {
    const DrivingCommand asked = driving.fromDevices();
    return asked.throttle > kPedalAtRest || asked.brake > kPedalAtRest ||
           std::abs(asked.steer) > kSteerAtRest || asked.handbrake;
}

}  // namespace

void MouseLock::describe(TypeBuilder<MouseLock>& t) {
    t.reading("pointerHidden", &MouseLock::pointerHidden);
}

void MouseLock::update() {
    Input& input = platform().input;
    const bool mouseUsed = !input.pointerEvents().empty() || input.hoverPoint() != lastHover;
    lastHover = input.hoverPoint();
    if (mouseUsed)
        hidden = false;
    else if (drivenByDevices(platform().driving))
        hidden = true;
    input.setCursorVisible(!hidden);
}

void MouseLock::onDisable() {
    // The pointer belongs to the whole game: the next scene (a menu) must find it shown.
    platform().input.setCursorVisible(true);
}

}  // namespace tv
