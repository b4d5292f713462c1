#pragma once
#include <memory>
#include <string>
#include <vector>

#include "circuit/circuit_levels.hpp"
#include "platform/core/routine.hpp"
#include "platform/surface/platform.hpp"

namespace tv {

class CarPositioning;
class Slider;
class Text;
class TrafficDetail;
class VehicleController;
class WaypointContainer;

/// The controller of one circuit race: it reads the race the menu stored, chooses the route of
/// the track and direction, places the player's car, the opponents and the traffic, counts down
/// and releases them, turns the sky, runs the optional race timer, ranks the cars by their
/// progress, takes the finishing order, the win and the loss, writes the progress of a win and
/// leaves behind a loading bar. One per race scene, created before everything else in it.
///
/// Its definition is spread by concern: fields and per-frame work (GamePlay.cpp), the route
/// fields by track (GamePlay_tracks.cpp), start-up, countdown and timer, win and loss, pause and
/// leaving, route choice, spawning, and ranks and laps (GamePlay_*.cpp).
class GamePlay : public Behaviour<GamePlay> {
  public:
    static constexpr const char* kTypeName = "GamePlay";
    static void describe(TypeBuilder<GamePlay>& t);

    using Routes = std::vector<Ref<WaypointContainer>>;  ///< waypoint containers, one route each
    using StartGrid = std::vector<Ref<GameObject>>;      ///< objects whose transforms are the points

    // ---- engine hooks ----
    /// The start-up sequence: parameters, route, cars, countdown, panels, counters.
    void start() override;
    /// The sky and the race timer.
    void update() override;
    /// The rank of every car carrying a progress counter.
    void lateUpdate() override;

    // ---- start-up (GamePlay_startup.cpp) ----
    /// Reads the race parameters of the store into the controller.
    void SetValues();
    /// Hides the on-screen driving buttons (0.01 s after start-up).
    void HideDrivingButtons();
    /// Lets the rank labels show (8 s after start-up).
    void EnablePositionLabels();

    // ---- countdown, timer and turn warnings (GamePlay_countdown.cpp) ----
    /// "3", "2", "1", "GO" a second apart; the cars are released at "GO".
    Routine StartRace();
    /// 1 shows the right-turn arrow, 2 the left one, others nothing; both go 3 s later.
    void ShowMessage(int MessageNo);
    void ClearMessage();

    // ---- win and loss (GamePlay_outcome.cpp) ----
    /// The win, unless the loss already stands: result panel, freeze 1 s later, progress written.
    void MissionComplete();
    /// The loss, unless the win already stands.
    void MissionFailed();
    /// Freezes the race behind its result panel (time scale 0).
    void Delay();

    // ---- pause and leaving (GamePlay_leaving.cpp) ----
    void Pausebutton(GameObject* PauseMenuPanel);
    void ResumeButton(GameObject* PauseMenuPanel);
    /// Leaves towards the race scene again.
    void RestartLevel();
    /// Leaves towards the circuit menu, whatever scene is named.
    void LoadScene(const std::string& SceneName);
    /// Stores the next level number, then leaves towards the circuit menu.
    void NextBtn();
    /// One step of the loading bar; at 100 the waiting scene may open.
    void AdvanceLoading();

    // ---- route choice (GamePlay_routes.cpp) ----
    /// Chooses the opponents' routes, the traffic routes, the start grid and the scenery of the
    /// track and direction.
    void SelectRouteForRace();

    // ---- spawning (GamePlay_spawning.cpp) ----
    void SpawnPlayerCar();
    void SpawnAIVehicles();
    void SpawnTrafficVehicles();
    void AICarControllable(bool canControl);
    void PlayerVehcleControlable(bool carControl);

    // ---- ranks, finishing order and laps (GamePlay_positions.cpp) ----
    /// Records a car's finish; the player's finish decides the race.
    void CalaculatePositions(GameObject* car);
    /// "Lap : " + lapNo + "/4" on the lap display.
    void ShowLapNo(int lapNo);

    // ---- the route fields by track and direction (GamePlay_tracks.cpp) ----
    /// The opponents' routes of track 1..24; nullptr outside.
    Routes* opponentRoutes(int track);
    /// Traffic route 1 or 2 of road track 1..12, in the normal or opposite direction; nullptr
    /// outside.
    Ref<WaypointContainer>* trafficRoute(int track, int route, bool opposite);
    /// The start grid of track 1..24 (road tracks in either direction, lap circuits normal only).
    StartGrid* startGrid(int track, bool opposite);
    /// The scenery object of track 1..24 and direction (lap circuits normal only).
    Ref<GameObject>* trackObjects(int track, bool opposite);
    /// The four checkpoints of lap circuit 13..24; nullptr outside.
    StartGrid* rallyPoints(int circuit);

    /// True while a way out of the race is loading.
    bool leaving() const { return static_cast<bool>(async); }
    /// The loading bar's value, 0..100 (0 without a bar).
    float loadingProgress() const;

    // ---- fields, in declaration order ----
    Ref<GameObject> LapInfoTxt;                 ///< the lap display; shown on lap circuits
    int carNo = 0;                              ///< next free slot of the finishing order
    std::vector<Ref<GameObject>> Carpositions;  ///< finishing order, TotalAIVehcles + 1 slots
    float skyboxRotationSpeed = 0;              ///< degrees of "_Rotation" per second
    MaterialPtr currentSkybox;                  ///< the sky that turns, or none
    bool RotateSkybox = false;
    Ref<Text> RaceInfo;     ///< the countdown
    Ref<Text> LapInfoText;  ///< "Lap : n/4"
    Ref<Text> TimeShow;     ///< the race timer; its object carries the animation switch
    float timer = 0;        ///< seconds left on the race timer (may run below 0)
    bool PauseTime = false;
    int minutes = 0;
    int seconds = 0;
    int fraction = 0;  ///< hundredths of a second
    bool useTimer = false;
    std::vector<Prefab> PlayerVehicle;    ///< indexed by "SelectedVehicle"
    std::vector<Prefab> AIVehicles;       ///< opponent i is built from entry i
    std::vector<Prefab> TrafficVehicles;  ///< picked at random
    Ref<GameObject> CurrentPlayerVehicle;
    Ref<GameObject> LevelPaused;
    Ref<GameObject> LevelComplete;
    Ref<GameObject> LevelFailed;
    Ref<GameObject> PauseBtn;
    Ref<GameObject> Camraoption;
    int TotalAIVehcles = 6;  ///< opponents, from "TotalOpponents"
    std::vector<Ref<VehicleController>> AIVehicleScripts;

    // Opponent routes of each track; a track may hold several, dealt out to the opponents in turn.
    Routes Track1Waypoints, Track2Waypoints, Track3Waypoints, Track4Waypoints;
    Routes Track5WayPionts, Track6WayPionts, Track7WayPionts, Track8WayPionts;
    Routes Track9WayPionts, Track10WayPionts, Track11WayPionts, Track12WayPionts;
    Routes Track13WayPionts, Track14WayPionts, Track15WayPionts, Track16WayPionts;
    Routes Track17WayPionts, Track18WayPionts, Track19WayPionts, Track20WayPionts;
    Routes Track21WayPionts, Track22WayPionts, Track23WayPionts, Track24WayPionts;

    // The two traffic routes of each road track, in the normal and the opposite direction.
    Ref<WaypointContainer> TrafficTrack1Waypoints1, TrafficTrack1Waypoints2;
    Ref<WaypointContainer> TrafficTrack1Waypoints1Opposite, TrafficTrack1Waypoints2Opposite;
    Ref<WaypointContainer> TrafficTrack2Waypoints1, TrafficTrack2Waypoints2;
    Ref<WaypointContainer> TrafficTrack2Waypoints1Opposite, TrafficTrack2Waypoints2Opposite;
    Ref<WaypointContainer> TrafficTrack3Waypoints1, TrafficTrack3Waypoints2;
    Ref<WaypointContainer> TrafficTrack3Waypoints1Opposite, TrafficTrack3Waypoints2Oppsosite;
    Ref<WaypointContainer> TrafficTrack4Waypoints1, TrafficTrack4Waypoints2;
    Ref<WaypointContainer> TrafficTrack4Waypoints1Opposite, TrafficTrack4Waypoints2Opposite;
    Ref<WaypointContainer> TrafficTrack5Waypoints1, TrafficTrack5Waypoints2;
    Ref<WaypointContainer> TrafficTrack5Waypoints1Opposite, TrafficTrack5Waypoints2Opposite;
    Ref<WaypointContainer> TrafficTrack6Waypoints1, TrafficTrack6Waypoints2;
    Ref<WaypointContainer> TrafficTrack6Waypoints1Opposite, TrafficTrack6Waypoints2Opposite;
    Ref<WaypointContainer> TrafficTrack7Waypoints1, TrafficTrack7Waypoints2;
    Ref<WaypointContainer> TrafficTrack7Waypoints1Opposite, TrafficTrack7Waypoints2Opposite;
    Ref<WaypointContainer> TrafficTrack8Waypoints1, TrafficTrack8Waypoints2;
    Ref<WaypointContainer> TrafficTrack8Waypoints1Opposite, TrafficTrack8Waypoints2Opposite;
    Ref<WaypointContainer> TrafficTrack9Waypoints1, TrafficTrack9Waypoints2;
    Ref<WaypointContainer> TrafficTrack9Waypoints1Opposite, TrafficTrack9Waypoints2Opposite;
    Ref<WaypointContainer> TrafficTrack10Waypoints1, TrafficTrack10Waypoints2;
    Ref<WaypointContainer> TrafficTrack10Waypoints1Opposite, TrafficTrack10Waypoints2Opposite;
    Ref<WaypointContainer> TrafficTrack11Waypoints1, TrafficTrack11Waypoints2;
    Ref<WaypointContainer> TrafficTrack11Waypoints1Opposite, TrafficTrack11Waypoints2Opposite;
    Ref<WaypointContainer> TrafficTrack12Waypoints1, TrafficTrack12Waypoints2;
    Ref<WaypointContainer> TrafficTrack12Waypoints1Opposite, TrafficTrack12Waypoints2Opposite;

    // Start grids: the player takes the last point, opponent i point i.
    StartGrid Track1spawnpoints, Track1spawnpointsOpposite, Track2spawnpoints;
    StartGrid Track2spawnpointsOpposite, Track3spawnpoints, Track3spawnpointsOpposite;
    StartGrid Track4spawnpoints, Track4spawnpointsOpposite, Track5spawnpoints;
    StartGrid Track5spawnpointsOpposite, Track6spawnpoints, Track6spawnpointsOpposite;
    StartGrid Track7spawnpoints, Track7spawnpointsOpposite, Track8spawnpoints;
    StartGrid Track8spawnpointsOpposite, Track9spawnpoints, Track9spawnpointsOpposite;
    StartGrid Track10spawnpoints, Track10spawnpointsOpposite, Track11spawnpoints;
    StartGrid Track11spawnpointsOpposite, Track12spawnpoints, Track12spawnpointsOpposite;
    StartGrid Track13spawnpoints, Track14spawnpoints, Track15spawnpoints;
    StartGrid Track16spawnpoints, Track17spawnpoints, Track18spawnpoints;
    StartGrid Track19spawnpoints, Track20spawnpoints, Track21spawnpoints;
    StartGrid Track22spawnpoints, Track23spawnpoints, Track24spawnpoints;

    bool UseReverseTrack = false;  ///< the opposite direction, from "Reverse"
    int SelectedTrackNo = 0;       ///< the track, from "TrackNumber"

    // Scenery and triggers of each track and direction; route choice switches one on.
    Ref<GameObject> Track1Objects, Track1OppositeObjects, Track2Objects;
    Ref<GameObject> Track2ObjectsOpposite, Track3Objects, Track3ObjectsOppposite;
    Ref<GameObject> Track4Objects, Track4ObjectsOpposite, Track5Objects;
    Ref<GameObject> Track5ObjectsOpposite, Track6Objects, Track6ObjectsOpposite;
    Ref<GameObject> Track7Objects, Track7ObjectsOpposite, Track8Objects;
    Ref<GameObject> Track8ObjectsOpposite, Track9Objects, Track9ObjectsOpposite;
    Ref<GameObject> Track10Objects, Track10ObjectsOpposite, Track11Objects;
    Ref<GameObject> Track11ObjectsOpposite, Track12Objects, Track12ObjectsOpposite;
    Ref<GameObject> Track13Objects, Track14Objects, Track15Objects;
    Ref<GameObject> Track16Objects, Track17Objects, Track18Objects;
    Ref<GameObject> Track19Objects, Track20Objects, Track21Objects;
    Ref<GameObject> Track22Objects, Track23Objects, Track24Objects;

    Routes SelectedWaypointContainer;
    Ref<WaypointContainer> SelectedTrafficWaypointContainer1;
    Ref<WaypointContainer> SelectedTrafficWaypointContainer2;
    StartGrid SelectedSpawnPoints;
    bool UseTraffic = false;
    int TrafficDifficulty = 4;  ///< one traffic car on every this many waypoints of a traffic route
    Ref<GameObject> RightArrow;
    Ref<GameObject> LeftArrow;
    std::vector<Ref<CarPositioning>> CarPositioningScript;  ///< every progress counter of the race
    int Position = 0;                                       ///< the rank being computed
    bool Usecollision = false;  ///< off: the player's layer does not collide with the other two
    int TotalLaps = 4;

    // The four checkpoints of lap circuits 13 (Track1RallyPoints) to 24 (Track12RallyPoints).
    StartGrid Track1RallyPoints, Track2RallyPoints, Track3RallyPoints;
    StartGrid Track4RallyPoints, Track5RallyPoints, Track6RallyPoints;
    StartGrid Track7RallyPoints, Track8RallyPoints, Track9RallyPoints;
    StartGrid Track10RallyPoints, Track11RallyPoints, Track12RallyPoints;

    bool calculatePositions = false;  ///< rank labels are written (from 8 s after start)
    bool UnlockLevel = true;          ///< a win writes progress
    Ref<GameObject> LoadImage;
    Ref<Slider> ProgressSlider;  ///< range 0..100
    Ref<Text> LoadingText;
    float topspeed = 0;         ///< opponents' top speed, km/h
    float maxtorque = 0;        ///< opponents' engine torque
    float Traffictopspeed = 0;  ///< traffic top speed, in the traffic drivers' measure
    RivalDriving rivalDriving;  ///< how the opponents drive this level (from "CurrentLevel")
    bool LevelClearAd = true;
    bool MissionFailedAd = true;
    std::shared_ptr<SceneLoad> async;  ///< the scene waiting behind the loading bar
    bool MissionCompletes = false;     ///< while set, the timer stands

  private:
    static void describeRouteFields(TypeBuilder<GamePlay>& t);
    static void describeTrackObjects(TypeBuilder<GamePlay>& t);
    static void describeRallyPoints(TypeBuilder<GamePlay>& t);
    // Start-up and per-frame helpers.
    void collectCounters();
    void rotateSky();
    void runTimer();
    /// Begins loading `sceneName` behind the loading bar (once; later calls do nothing).
    void leaveTowards(const char* sceneName);
    /// Shows the result panel `shown`, hides the rest, freezes in 1 s and silences the race.
    void showResult(const Ref<GameObject>& shown, const Ref<GameObject>& hidden);
    /// The player's car, when the stored choice is out of the list or still locked: car 0.
    int playerCarIndex() const;
    /// Opponents the grid, the car list and the store allow.
    int opponentCount() const;
    void spawnTrafficOn(WaypointContainer* route, TrafficDetail& detail);
};

}  // namespace tv
