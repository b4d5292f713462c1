#pragma once
// The one surface through which game code reaches the platform. Include this header, and from
// any component write `platform().store`, `platform().physics`, `platform().ui`...; the same
// references serve a window run and a headless one (where audio, adverts and the device are
// simulated and silent).

#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/services/ads_service.hpp"
#include "platform/services/analytics.hpp"
#include "platform/services/device.hpp"
#include "platform/store/pref_store.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/vehicle/driving_input.hpp"

namespace tv {

/// The game-facing platform of one engine: built once when the engine is set up
/// (installPlatform), reached from any component by `platform()`. Time, the time scale, the
/// listener volume and scene loading belong to the engine itself (`engine()`), and values kept
/// across scene loads to its statics (`statics<T>()`).
struct Platform {
    PrefStore& store;       ///< saved progress and settings
    PhysicsWorld& physics;  ///< rays, gravity, layer pairs
    UiSystem& ui;           ///< the screen's canvases, layout and presses
    Input& input;           ///< keys, pointers, tilt, gamepad
    DrivingInput& driving;  ///< what the player asks of the car this step
    AudioSystem& audio;     ///< clips by name, the mix
    AdsService& ads;        ///< banner, interstitials, rewarded videos
    Analytics& analytics;   ///< custom and design events
    Device& device;         ///< busy indicator, links, share, quit, pointer
    Log& log;               ///< diagnostic lines (no effect on play)
    Random& random;         ///< the run's seeded random numbers
};

}  // namespace tv
