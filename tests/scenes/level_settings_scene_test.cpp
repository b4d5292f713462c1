// The front end's parts of a level scene: its music, and the settings on its pause panel.
#include "frontend/BackgroundMusic.hpp"
#include "frontend/PauseSettingScript.hpp"
#include "level/GameMangerScript.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "scenes/scene_list.hpp"
#include "state/game_statics.hpp"
#include "state/scene_names.hpp"
#include "support/game_fixture.hpp"

namespace tv::testing {
namespace {

class LevelSettingsScene : public GameTest {
  protected:
    // The scenes have to be in the engine's build list before they can be loaded by name.
    LevelSettingsScene() { registerGameScenes(engine.buildList()); }

    void playLevel1() {
        platform().store.setInt(keys::OneWayLevels, 1);
        engine.statics<GameStatics>().LevelNus = 1;
        ASSERT_TRUE(engine.loadSceneNow(scenes::Level1));
        engine.runFrame(1.0f / 60);
    }
    // True when a button took the tap. A wrong path fails the test and returns false without
    // touching a null object. The frame afterwards lets the effects of the click show.
    bool tap(const std::string& path) {
        GameObject* target = scene().findPath(path);
        EXPECT_NE(target, nullptr) << path;
        Button* clicked = target ? platform().ui.tap(*target) : nullptr;
        engine.runFrame(1.0f / 60);
        return clicked != nullptr;
    }
    // Searched anew on every call, so it follows a scene change; a level scene must be loaded.
    GameMangerScript& gm() { return *scene().findObjectOfType<GameMangerScript>(); }
};

TEST_F(LevelSettingsScene, EveryLevelScenePlaysOneOfItsThreeTracksWhenSoundIsOn) {
    for (const char* level : {scenes::Level1, scenes::TwoWayLevel1, scenes::TimeLevel1, scenes::RaceLevel1}) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(engine.loadSceneNow(level));
        engine.runFrame(1.0f / 60);
        BackgroundMusic* music = scene().findObjectOfType<BackgroundMusic>();
        ASSERT_NE(music, nullptr);
        ASSERT_NE(music->A1.get(), nullptr);
        EXPECT_TRUE(music->A1->isPlaying());
        // The counter starts at zero and the clip names at one: counter 0 plays "music1", counter
        // 2 plays "music3".
        EXPECT_EQ(music->A1->clip, "music" + std::to_string(music->counter() + 1));
        EXPECT_FLOAT_EQ(music->A1->volume, BackgroundMusic::kMusicVolume);
    }
    // A stored 1 means the sound is off. It is written before the level is loaded, because the
    // music decides at its start whether to play.
    platform().store.setInt(keys::SoundControl, 1);
    playLevel1();
    EXPECT_FALSE(scene().findObjectOfType<BackgroundMusic>()->A1->isPlaying());
}

TEST_F(LevelSettingsScene, ThePausePanelSwitchesTheRunningCarAndTheMusic) {
    playLevel1();
    ASSERT_TRUE(tap("RCCCanvas/PauseButton"));
    ASSERT_TRUE(scene().findPath("RCCCanvas/LevelPaused")->activeInHierarchy());
    auto* settings = scene().findPath("RCCCanvas/LevelPaused")->getComponent<PauseSettingScript>();
    ASSERT_NE(settings, nullptr);
    // The panel has to point at the manager of this very scene, through which it reaches the
    // running car.
    EXPECT_EQ(settings->ManagerScript.get(), &gm());
    // The red tile marks the chosen scheme; nothing was stored here, so this is the default.
    EXPECT_EQ(
        scene().findPath("RCCCanvas/LevelPaused/Settings/ButtonControl")->getComponent<Image>()->color(),
        colors::kRed)
        << "the stored scheme is shown";

    ASSERT_TRUE(tap("RCCCanvas/LevelPaused/Settings/TiltControl"));
    // Read from the manager after the tap, to show that the change reached the car being driven as
    // well as the store.
    VehicleController* car = gm().PlayerCarrrrr.get();
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->useAccelerometer);
    EXPECT_FALSE(car->useSteeringWheel);
    EXPECT_EQ(platform().store.getInt(keys::Controls), 2);
    EXPECT_TRUE(scene().findPath("RCCCanvas/LevelPaused")->activeInHierarchy()) << "the panel stays";

    AudioSource* music = scene().findObjectOfType<BackgroundMusic>()->A1.get();
    // Tapping SoundOn silences the music and stores 1, and SoundOff brings it back and stores 0.
    // The expectations follow this effect and not the tiles' names.
    ASSERT_TRUE(tap("RCCCanvas/LevelPaused/Settings/SoundOn"));
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(platform().store.getInt(keys::SoundControl), 1);
    ASSERT_TRUE(tap("RCCCanvas/LevelPaused/Settings/SoundOff"));
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(platform().store.getInt(keys::SoundControl), 0);
}

}  // namespace
}  // namespace tv::testing
