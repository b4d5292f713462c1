#pragma once

namespace tv {

class GameObject;
class Scene;

/// The settings row of a level's pause panel: the three steering buttons (tinted for the stored
/// scheme, switching the car at once), and the sound and vibration switches, all wired to a
/// PauseSettingScript on `pausePanel`. Built into `area`, a box on the panel.
void buildPauseSettings(Scene& scene, GameObject& pausePanel, GameObject& area);

/// The level's music: one of three tracks on a source of its own, playing when sound is on.
void addLevelMusic(Scene& scene);

}  // namespace tv
