#include "scenes/sandbox_keys.hpp"

#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/vehicle/follow_camera.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "state/scene_names.hpp"

namespace tv {

void SandboxKeys::update() {
    const Input* input = engine().findSubsystem<Input>();
    if (!input)
        return;
    if (input->backKeyDown() || input->gamepadButtonDown(GamepadButton::Back)) {
        engine().loadScene(scenes::MainMenuScene);
        return;
    }
    if (input->keyDown(Key::C) || input->gamepadButtonDown(GamepadButton::North))
        if (FollowCamera* camera = scene().findObjectOfType<FollowCamera>())
            camera->nextView();
    if (input->keyDown(Key::R) || input->gamepadButtonDown(GamepadButton::West))
        if (VehicleController* car = playerCar(scene()))
            car->resetCar();
}

}  // namespace tv
