#pragma once

namespace tv {

class GameMangerScript;
class GameObject;
class Scene;

/// What a level scene's interface shows besides what every level has.
struct LevelHudOptions {
    bool clock = false;        ///< the time limit's display
    bool checkpoints = false;  ///< the checkpoint count under it
};

/// The level's interface, "RCCCanvas": the driving controls, hits, score, speed, nitro and horn,
/// the countdown and the short messages, and the pause, completion, failure and offer panels,
/// each handed to the controller and its buttons bound to the controller's operations.
GameObject& buildLevelHud(Scene& scene, GameMangerScript& controller, const LevelHudOptions& options);

}  // namespace tv
