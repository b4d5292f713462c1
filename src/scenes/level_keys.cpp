/*
 * Turns key presses and a gamepad's buttons into calls on the level controller, the horn and the
 * camera. On each update the panels on screen decide what a press means: a result panel comes
 * first, then an offer, then pausing, then the driving keys, and the earlier stages return before
 * the later ones are reached. References set beforehand are kept; start() looks up the missing
 * ones.
 */
#include "scenes/level_keys.hpp"

#include "level/GameMangerScript.hpp"
#include "level/level_objects.hpp"
#include "platform/surface/platform.hpp"
#include "platform/vehicle/follow_camera.hpp"
#include "player/Horn_script.hpp"
#include "state/object_names.hpp"
#include "state/scene_names.hpp"

namespace tv {

void LevelKeys::start() {
    if (!level)
        level = scene().findObjectOfType<GameMangerScript>();
    if (!horn)
        if (GameObject* button = scene().find(names::HornButton))
            horn = button->getComponent<Horn_script>();
    if (!camera)
        camera = scene().findObjectOfType<FollowCamera>();
}

void LevelKeys::update() {
    GameMangerScript* gm = level.get();
    if (!gm)
        return;
    const Input& input = platform().input;
    const bool back = input.backKeyDown() || input.gamepadButtonDown(GamepadButton::Back);
    if (isShown(gm->LevelComplete) || isShown(gm->LevelFailed)) {
        onResultPanel(*gm, back);
        return;
    }
    if (isShown(gm->GetHitsPanel) || isShown(gm->GetExtraTimePanel))
        return;  // an offer is answered with its own buttons
    // One key does both, so the pause panel decides the direction; with neither it nor the pause
    // button shown, the press does nothing.
    if (back || input.keyDown(Key::P)) {
        if (isShown(gm->LevelPaused))
            gm->ResumeButton();
        else if (isShown(gm->PausButton))
            gm->Pausebutton();
        return;
    }
    if (isShown(gm->LevelPaused))
        return;
    if (input.keyDown(Key::N))
        gm->NOSbtnPressed();
    if (input.keyDown(Key::H))
        if (Horn_script* h = horn.get())
            h->HornOn();
    if (input.keyDown(Key::C) || input.gamepadButtonDown(GamepadButton::North))
        if (FollowCamera* view = camera.get())
            view->nextView();
}

void LevelKeys::onResultPanel(GameMangerScript& gm, bool back) {
    const Input& input = platform().input;
    // Back wins over R, and R over Return. Return also needs the completion panel, so it does
    // nothing after a failure.
    if (back)
        gm.LoadScene(scenes::MainMenuScene);
    else if (input.keyDown(Key::R))
        gm.RestartLevel();
    else if (input.keyDown(Key::Return) && isShown(gm.LevelComplete) && isShown(gm.NexttBtn))
        gm.NextBtn();
}

}  // namespace tv
