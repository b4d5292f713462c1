#pragma once

namespace tv {

class Scene;

/// "MenuLive": the circuit race's menu. A start line with its grandstand and a car or two behind
/// the main screen, a showroom for the garage; the screens for the six level lists, a quick race
/// on the pickers, the garage and the settings; the quit question and the loading screen.
void buildCircuitMenuScene(Scene& scene);

}  // namespace tv
