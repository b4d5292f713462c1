#pragma once

namespace tv {

class GameObject;
class GamePlay;
class Scene;
class TrackPath;
struct TrackSpec;

/// Lays out everything of track `track` the race controller chooses from when the race starts,
/// under `parent`, and hands it to `race`: the opponents' routes, the traffic routes of a road
/// track in both directions, the start grids, the scenery objects of each direction (switched
/// off; each builds its scenery when first switched on) and a lap circuit's four checkpoints.
void buildTrackRoutes(Scene& scene, GamePlay& race, const TrackSpec& track, const TrackPath& path,
                      GameObject& parent);

}  // namespace tv
