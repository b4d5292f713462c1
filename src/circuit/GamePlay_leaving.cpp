// Pause and resume, and the three ways out of a race: each sets the game running again, shows
// the loading screen and opens the next scene once its bar has counted to 100.
#include "circuit/GamePlay.hpp"
#include "level/level_objects.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "state/pref_keys.hpp"
#include "state/scene_names.hpp"

namespace tv {
namespace {

constexpr float kLoadingStep = 0.07f;  // seconds between steps of the loading bar
constexpr float kLoadingFull = 100;    // the bar's value at which the scene may open

}  // namespace

void GamePlay::Pausebutton(GameObject* PauseMenuPanel) {
    if (PauseMenuPanel)
        PauseMenuPanel->setActive(true);
    engine().setListenerVolume(0);
    setShown(PauseBtn, false);
    setShown(Camraoption, false);
    engine().setTimeScale(0);
}

void GamePlay::ResumeButton(GameObject* PauseMenuPanel) {
    engine().setTimeScale(1);
    if (PauseMenuPanel)
        PauseMenuPanel->setActive(false);
    engine().setListenerVolume(1);
    setShown(PauseBtn, true);
    setShown(Camraoption, true);
}

void GamePlay::RestartLevel() {
    leaveTowards(scenes::MyScene);
}

void GamePlay::LoadScene(const std::string& /*SceneName*/) {
    // Every way home from a race ends in the circuit menu, whatever the button names.
    leaveTowards(scenes::MenuLive);
}

void GamePlay::NextBtn() {
    if (leaving())
        return;
    PrefStore& store = platform().store;
    store.setInt(keys::CurrentLevel, store.getInt(keys::CurrentLevel) + 1);
    leaveTowards(scenes::MenuLive);
}

void GamePlay::leaveTowards(const char* sceneName) {
    // A second press while the first load runs would start a second load and a second bar.
    if (leaving())
        return;
    engine().setTimeScale(1);
    setShown(LoadImage, true);
    async = engine().loadSceneAsync(sceneName);
    if (!async) {
        setShown(LoadImage, false);  // the engine has said why; the race stays as it is
        return;
    }
    async->allowSceneActivation = false;
    AdvanceLoading();  // the first step at once
    invokeRepeating(&GamePlay::AdvanceLoading, kLoadingStep, kLoadingStep);
}

void GamePlay::AdvanceLoading() {
    Slider* bar = ProgressSlider.get();
    if (!bar)
        return;
    bar->setValue(bar->value() + 1);
    showText(LoadingText, std::to_string(static_cast<int>(bar->value())) + "%");
    if (bar->value() == kLoadingFull && async)
        async->allowSceneActivation = true;
}

}  // namespace tv
