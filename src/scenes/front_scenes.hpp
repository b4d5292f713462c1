#pragma once

namespace tv {

class GameObject;
class Scene;

/// The start scene: the game's name while the menu loads, two seconds after it starts.
void buildSplashScene(Scene& scene);
/// The loading panel that brings back the traffic racer's menu, switched off: showing it starts the
/// load behind its bar.
GameObject& menuLoadingPanel(Scene& scene, GameObject& canvas);

}  // namespace tv
