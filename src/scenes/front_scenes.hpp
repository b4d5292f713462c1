#pragma once

namespace tv {

class Scene;

/// The start scene: the game's name while the menu loads, two seconds after it starts.
void buildSplashScene(Scene& scene);
/// The circuit race's menu ("MenuLive") while the circuit race is still to come: a word about it
/// and a way back to the traffic racer's menu behind a loading bar.
void buildCircuitMenuPlaceholder(Scene& scene);

}  // namespace tv
