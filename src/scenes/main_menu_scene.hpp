#pragma once

namespace tv {

class Scene;

/// The traffic racer's menu ("MainMenuScene"): the main panel, the mode and level screen, the
/// garage before its showroom, the settings and the dialogs, over a road at dusk; every part
/// wired to the scene's MenuManagerScippt.
void buildMainMenuScene(Scene& scene);

}  // namespace tv
