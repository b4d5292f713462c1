/*
 * Polls the keyboard and gamepad on each update and passes a press on to the engine, the camera or
 * the car.
 */
#include "scenes/sandbox_keys.hpp"

#include "platform/surface/platform.hpp"
#include "platform/vehicle/follow_camera.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "state/scene_names.hpp"

namespace tv {

void SandboxKeys::update() {
    const Input& input = platform().input;
    if (input.backKeyDown() || input.gamepadButtonDown(GamepadButton::Back)) {
        engine().loadScene(scenes::MainMenuScene);
        // Leaving wins over the other keys pressed in the same frame.
        return;
    }
    if (input.keyDown(Key::C) || input.gamepadButtonDown(GamepadButton::North))
        if (FollowCamera* view = camera.get())
            view->nextView();
    if (input.keyDown(Key::R) || input.gamepadButtonDown(GamepadButton::West))
        if (VehicleController* driven = car.get())
            driven->resetCar();
}

}  // namespace tv
