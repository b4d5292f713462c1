// Pause and resume, and the three ways out of a level (restart, next, another scene), with their
// banner and advert requests and events.
#include "level/GameMangerScript.hpp"
#include "level/level_objects.hpp"
#include "state/pref_keys.hpp"

namespace tv {

void GameMangerScript::sendModeEvents(const char* suffix) {
    // Each flag on its own, like the start-up: two flags at 1 send two events.
    const int level = levelNus();
    for (GameMode mode : modesWithFlagSet(platform().store))
        platform().analytics.designEvent(modeEventName(mode, level, suffix));
}

void GameMangerScript::Pausebutton() {
    sendModeEvents("_pause");
    BannerAdsShow();
    setShown(LevelPaused, true);
    engine().setListenerVolume(0);
    engine().setTimeScale(0);
    setShown(PausButton, false);
}

void GameMangerScript::ResumeButton() {
    engine().setTimeScale(1);
    setShown(LevelPaused, false);
    engine().setListenerVolume(1);
    setShown(PausButton, true);
    BannerAdsHide();
    sendModeEvents("_resume");
    advertThenHideBanner(&AdsService::showPauseAdvert);
}

void GameMangerScript::RestartLevel() {
    engine().setTimeScale(1);
    engine().setListenerVolume(1);
    startRoutine(Load());
    engine().loadScene(scene().buildIndex());
    setShown(LoadImage, true);
    BannerAdsHide();
    sendModeEvents("_restart");
    advertThenHideBanner(&AdsService::showLevelFailedAdvert);
}

void GameMangerScript::NextBtn() {
    // The last level of a mode has no Next: loading the scene with no level to activate would
    // leave the player on an empty road with no way to finish.
    if (!hasNextLevel()) {
        log().info("no level after " + std::to_string(levelNus()) + " in " + scene().name());
        return;
    }
    BannerAdsHide();
    platform().store.setInt(keys::Nextbtn, 1);
    startRoutine(Load());
    engine().setTimeScale(1);
    setLevelNus(levelNus() + 1);
    engine().loadScene(scene().name());
    BannerAdsHide();
    sendModeEvents("_next");
    advertThenHideBanner(&AdsService::showLevelCompleteAdvert);
}

void GameMangerScript::LoadScene(const std::string& SceneName) {
    engine().setTimeScale(1);
    engine().setListenerVolume(1);
    startRoutine(Load());
    engine().loadScene(SceneName);
    setShown(LoadImage, true);
    BannerAdsHide();
    advertThenHideBanner(&AdsService::showLevelCompleteAdvert);
}

void GameMangerScript::BannerAdsShow() {
    if (AdscallerMngrScript)
        AdscallerMngrScript->showBanner();
    else
        AdscallerMngrScript = &platform().ads;  // found again for the next call, none this time
}

void GameMangerScript::BannerAdsHide() {
    if (AdscallerMngrScript)
        AdscallerMngrScript->hideBanner();
    else
        AdscallerMngrScript = &platform().ads;
}

void GameMangerScript::advertThenHideBanner(void (AdsService::*advert)()) {
    if (platform().store.getInt(keys::playServicescheck) != 1 || !AdscallerMngrScript)
        return;
    if (advert)
        (AdscallerMngrScript->*advert)();
    AdscallerMngrScript->hideBanner();
}

Routine GameMangerScript::Load() {
    Device& device = platform().device;
    device.setBusyIndicatorStyle(BusyIndicatorStyle::SmallInverted);
    device.startBusyIndicator();
    co_await nextFrame();
}

}  // namespace tv
