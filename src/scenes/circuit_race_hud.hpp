#pragma once

namespace tv {

class FollowCamera;
class GameObject;
class GamePlay;
class Scene;

/// The race's interface: the driving controls, the rank, lap, timer and speed, the countdown and
/// the turn warnings, the pause and camera buttons, the pause, win and loss panels with their
/// buttons bound to the race controller, and the loading screen with its bar. Each part it works
/// on is handed to the controller.
GameObject& buildRaceHud(Scene& scene, GamePlay& race, FollowCamera& camera);

}  // namespace tv
