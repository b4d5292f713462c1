#pragma once

namespace tv {

class GameObject;
class Scene;

/// The engine's on-screen driving controls as this game uses them: the steer buttons carry the
/// tags the game's components look them up by ("newleft", "right"). Returns the panel object.
GameObject& buildGameDrivingControls(Scene& scene, GameObject& parent);

}  // namespace tv
