#include "scenes/circuit_placeholder.hpp"

#include "platform/surface/platform.hpp"

namespace tv {

void CircuitPlaceholder::start() {
    // The menu's button started the busy indicator as this scene loaded.
    platform().device.stopBusyIndicator();
}

void CircuitPlaceholder::update() {
    const Input& input = platform().input;
    if (input.backKeyDown() || input.gamepadButtonDown(GamepadButton::Back) ||
        input.gamepadButtonDown(GamepadButton::East))
        Leave();
}

void CircuitPlaceholder::Leave() {
    // Showing the panel again would begin a second load behind the first.
    if (GameObject* panel = loadingPanel.get(); panel && !panel->activeSelf())
        panel->setActive(true);
}

}  // namespace tv
