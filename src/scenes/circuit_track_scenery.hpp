#pragma once
#include "platform/core/component.hpp"

namespace tv {

class GameObject;
struct TrackSpec;
struct TrackTheme;

/// The scenery and triggers of one track in one direction: the road and what cars touch, the
/// ground, barriers, props and mountains, the sky and sun, and the triggers of the direction
/// (progress markers, turn warnings, slow-down and brake zones, the destination of a road track).
/// It sits on the track's scenery object, which the race switches on for the track it runs, and
/// builds all this the first time that happens, so that a race never holds the other 23 tracks.
class CircuitTrackScenery : public Behaviour<CircuitTrackScenery> {
  public:
    static constexpr const char* kTypeName = "CircuitTrackScenery";
    static void describe(TypeBuilder<CircuitTrackScenery>& t);

    void awake() override;

    int track = 1;          ///< 1..24
    bool opposite = false;  ///< the opposite direction of a road track
    /// Objects made under this one (0 until it is first switched on).
    int built() const { return built_; }

  private:
    int built_ = 0;
};

/// Builds the scenery of `track` in its normal or opposite direction under `holder`; returns the
/// number of objects made.
int buildTrackScenery(GameObject& holder, const TrackSpec& track, const TrackTheme& theme, bool opposite);

}  // namespace tv
