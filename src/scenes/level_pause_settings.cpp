/*
 * Fills a level's pause panel with its settings controls and, separately, sets up the object that
 * plays the level's music. buildPauseSettings() puts the settings script on the panel, builds the
 * buttons inside the given area, binds their presses to named operations of that script and stores
 * the buttons in its fields.
 */
#include "scenes/level_pause_settings.hpp"

#include "frontend/BackgroundMusic.hpp"
#include "frontend/PauseSettingScript.hpp"
#include "frontend/PlayerControllsSensitivity.hpp"
#include "frontend/ui_switches.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/surface/platform.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "scenes/menu_widgets.hpp"
#include "state/pref_keys.hpp"

namespace tv {
namespace {

// A steering button: its own image is the frame the panel tints, the face inside carries the name.
GameObject& steeringButton(Scene& scene, GameObject& area, PauseSettingScript& settings, const char* name,
                           const char* caption, float x, const char* operation) {
    GameObject& frame = menu::card(scene, area, name, {0.5f, 0.5f}, {x, 40}, {158, 58}, colors::kWhite);
    Button& press = frame.addComponent<Button>();
    press.setTargetImage(frame.getComponent<Image>());
    press.addBinding(settings, operation);
    // The face is 10 smaller than the frame each way, which leaves a rim 5 wide where the frame's
    // tint shows.
    GameObject& face = menu::card(scene, frame, "Face", {0.5f, 0.5f}, {0, 0}, {148, 48}, menu::kCardLight);
    // The face lies over the frame, so it must not catch the press meant for the frame's button.
    face.getComponent<Image>()->setRaycastTarget(false);
    menu::text(scene, face, "Text", caption, {0.5f, 0.5f}, {0, 0}, {140, 40}, 22);
    return frame;
}

// A switch shown as two buttons in one place, one of them shown.
void toggle(Scene& scene, GameObject& area, PauseSettingScript& settings, const char* name, float x,
            const char* operation, Ref<GameObject>& on, Ref<GameObject>& off) {
    // Both buttons run the same operation, so a press flips the setting whichever is showing. The
    // loop hides neither; it hands them over through on and off, and what holds those decides
    // which one shows.
    for (const bool shownOn : {true, false}) {
        const std::string caption = std::string(name) + (shownOn ? ": on" : ": off");
        Button& b = menu::button(scene, area, std::string(name) + (shownOn ? "On" : "Off"), caption,
                                 {0.5f, 0.5f}, {x, -36}, {236, 54}, shownOn ? menu::kGreen : menu::kGrey);
        b.addBinding(settings, operation);
        (shownOn ? on : off) = &b.gameObject();
    }
}

}  // namespace

void buildPauseSettings(Scene& scene, GameObject& pausePanel, GameObject& area) {
    auto& settings = pausePanel.addComponent<PauseSettingScript>();
    pausePanel.addComponent<PlayerControllsSensitivity>();
    // The three button fields must be filled before the tinting below reads them.
    settings.ButtonControlButton =
        &steeringButton(scene, area, settings, "ButtonControl", "Buttons", -170, "ButtonControlsBtn");
    settings.SteerControlButton =
        &steeringButton(scene, area, settings, "SteerControl", "Wheel", 0, "SteerControlsBtn");
    settings.TiltControlButton =
        &steeringButton(scene, area, settings, "TiltControl", "Tilt", 170, "TiltControlsBtn");
    // The panel's own start leaves the tints as the scene sets them: set them for the stored scheme.
    frontend::tintControlButtons(scene.engine().platform().store.getInt(keys::Controls),
                                 settings.ButtonControlButton.get(), settings.SteerControlButton.get(),
                                 settings.TiltControlButton.get());
    // At 236 wide and centred on -124 and 124, the switches span -242 to -6 and 6 to 242, leaving
    // a gap of 12.
    toggle(scene, area, settings, "Sound", -124, "SoundButton", settings.SoundOnButton,
           settings.SoundOffButton);
    toggle(scene, area, settings, "Vibration", 124, "VibrationButton", settings.VibrationOnButton,
           settings.VibrationOffButton);
}

void addLevelMusic(Scene& scene) {
    GameObject& object = scene.createObject("BackgroundMusic");
    auto& source = object.addComponent<AudioSource>();
    source.loop = true;
    source.playOnAwake = false;  // the music starts only when sound is on
    auto& music = object.addComponent<BackgroundMusic>();
    music.otherClip1 = "music1";
    music.otherClip2 = "music2";
    music.otherClip3 = "music3";
    // The script plays through this source, so the source has to exist first.
    music.A1 = &source;
}

}  // namespace tv
