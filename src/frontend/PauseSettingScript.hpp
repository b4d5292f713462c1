#pragma once
#include "frontend/BackgroundMusic.hpp"
#include "level/GameMangerScript.hpp"
#include "platform/core/component.hpp"

namespace tv {

class VehicleController;

/// The settings buttons on a level's pause panel: the control scheme, which also switches the
/// car already driving at once, and sound and vibration, read once when the panel's component
/// starts and kept by the panel from then on. Sound pauses and plays the level's music.
class PauseSettingScript : public Behaviour<PauseSettingScript> {
  public:
    static constexpr const char* kTypeName = "PauseSettingScript";
    static void describe(TypeBuilder<PauseSettingScript>& t) {
        t.field("ButtonControlButton", &PauseSettingScript::ButtonControlButton)
            .field("SteerControlButton", &PauseSettingScript::SteerControlButton)
            .field("TiltControlButton", &PauseSettingScript::TiltControlButton)
            .field("Sound", &PauseSettingScript::Sound)
            .field("Vibration", &PauseSettingScript::Vibration)
            .field("SoundOnButton", &PauseSettingScript::SoundOnButton)
            .field("SoundOffButton", &PauseSettingScript::SoundOffButton)
            .field("VibrationOnButton", &PauseSettingScript::VibrationOnButton)
            .field("VibrationOffButton", &PauseSettingScript::VibrationOffButton)
            .field("BackGroundMusic", &PauseSettingScript::BackGroundMusic)
            .field("ManagerScript", &PauseSettingScript::ManagerScript);
        t.op("ButtonControlsBtn", &PauseSettingScript::ButtonControlsBtn)
            .op("SteerControlsBtn", &PauseSettingScript::SteerControlsBtn)
            .op("TiltControlsBtn", &PauseSettingScript::TiltControlsBtn)
            .op("SoundButton", &PauseSettingScript::SoundButton)
            .op("VibrationButton", &PauseSettingScript::VibrationButton);
    }

    void start() override;

    void ButtonControlsBtn();
    void SteerControlsBtn();
    void TiltControlsBtn();
    void SoundButton();
    void VibrationButton();

    /// The car the level controller drives the player with (its `PlayerCarrrrr`), or nullptr.
    VehicleController* runningCar() const;

    Ref<GameObject> ButtonControlButton;
    Ref<GameObject> SteerControlButton;
    Ref<GameObject> TiltControlButton;
    bool Sound = false;      ///< true = on
    bool Vibration = false;  ///< true = on
    Ref<GameObject> SoundOnButton;
    Ref<GameObject> SoundOffButton;
    Ref<GameObject> VibrationOnButton;
    Ref<GameObject> VibrationOffButton;
    Ref<BackgroundMusic> BackGroundMusic;  ///< found in the scene at start
    Ref<GameMangerScript> ManagerScript;   ///< the level controller, found in the scene at start

  private:
    void chooseControls(int mode);
};

}  // namespace tv
