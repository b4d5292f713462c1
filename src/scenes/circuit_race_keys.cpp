/*
 * Turns keyboard and gamepad presses into calls on the race controller and the camera, choosing by
 * which panel is showing, and does nothing once the race is being left.
 */
#include "scenes/circuit_race_keys.hpp"

#include "circuit/GamePlay.hpp"
#include "level/level_objects.hpp"
#include "platform/surface/platform.hpp"
#include "platform/vehicle/follow_camera.hpp"
#include "state/scene_names.hpp"

namespace tv {

void RaceKeys::start() {
    // A race or camera set beforehand is kept; only a missing one is searched for.
    if (!race)
        race = scene().findObjectOfType<GamePlay>();
    if (!camera)
        camera = scene().findObjectOfType<FollowCamera>();
}

void RaceKeys::update() {
    GamePlay* gp = race.get();
    if (!gp || gp->leaving())
        return;
    const Input& input = platform().input;
    const bool back = input.backKeyDown() || input.gamepadButtonDown(GamepadButton::Back);
    // Checked first, so pausing and changing the view are out of reach once a result is up.
    if (isShown(gp->LevelComplete) || isShown(gp->LevelFailed)) {
        onResultPanel(*gp, back);
        return;
    }
    if (back || input.keyDown(Key::P)) {
        if (isShown(gp->LevelPaused))
            gp->ResumeButton(gp->LevelPaused.get());
        else if (isShown(gp->PauseBtn))
            gp->Pausebutton(gp->LevelPaused.get());
        // The press is used up even when nothing could be paused.
        return;
    }
    if (isShown(gp->LevelPaused))
        return;
    if (input.keyDown(Key::C) || input.gamepadButtonDown(GamepadButton::North))
        if (FollowCamera* view = camera.get())
            view->nextView();
}

void RaceKeys::onResultPanel(GamePlay& gp, bool back) {
    const Input& input = platform().input;
    // Back wins if several keys go down in one frame.
    if (back)
        gp.LoadScene(scenes::MenuLive);
    else if (input.keyDown(Key::R))
        gp.RestartLevel();
    else if (input.keyDown(Key::Return) && isShown(gp.LevelComplete))
        gp.NextBtn();
}

}  // namespace tv
