#pragma once
#include <cstdint>

namespace tv {

/// The clock the game logic reads. Frame time is real time × time scale; at time scale 0
/// game time stands still while frames keep running.
struct Time {
    float deltaTime = 0;           ///< seconds of game time this frame (the fixed step inside physics steps)
    float unscaledDeltaTime = 0;   ///< real seconds this frame
    double time = 0;               ///< running game time, seconds
    double sceneLoadTime = 0;      ///< game time at which the current scene was loaded, seconds
    double realTime = 0;           ///< real seconds since the engine started
    double fixedTime = 0;          ///< game time of the last physics step
    float timeScale = 1;           ///< engine-wide, survives scene loads; 0 freezes the game
    float fixedDeltaTime = 0.02f;  ///< physics step, seconds of game time
    float maximumDeltaTime = 1.0f / 3;  ///< longest real frame the simulation accepts, seconds
    uint64_t frameCount = 0;            ///< frames run since the engine started
    bool inFixedStep = false;           ///< true while physics-step callbacks run

    /// Game seconds since the current scene was loaded. As a float this is exact at the start of
    /// every scene, where `time` as a float rounds coarser the longer the session has run: game
    /// logic that keeps its times in floats reads this one, and plays a scene the same whatever
    /// came before it.
    float sinceSceneLoad() const { return static_cast<float>(time - sceneLoadTime); }
};

}  // namespace tv
