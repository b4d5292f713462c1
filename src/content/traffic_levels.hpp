#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "state/game_mode.hpp"

namespace tv {

class Engine;

/// What closes a lane: a stretch of road works, or a barrier across one lane.
enum class HazardKind { RoadWorks, Barrier };

/// A hazard of a level: running into it ends the level.
struct LevelHazard {
    HazardKind kind = HazardKind::RoadWorks;
    float at = 0;      ///< where it begins, scene units from the start line
    int lane = -1;     ///< the lane it closes (0 leftmost in the driving direction); -1: the table's turn
    float length = 0;  ///< scene units along the road; 0: the kind's own (36 works, 4 a barrier)
};

/// A stretch of a level's road: a tunnel, a bridge.
struct LevelStretch {
    float at = 0;      ///< where it begins, scene units from the start line
    float length = 0;  ///< scene units
};

/// The bodies traffic comes in, as shares of a level's traffic.
enum class TrafficBodyKind { Hatch, Sedan, Sports, Van, Truck };
inline constexpr int kTrafficBodyKinds = 5;

/// One traffic-racer level as its scene builds it. Distances are along the road from the
/// level's start line, in scene units (metres); speeds of traffic in units per second.
struct TrafficLevelSpec {
    int levelNus = 1;            ///< the level's number in its mode's lists
    float length = 1200;         ///< start line to destination
    int trafficCars = 16;        ///< cars travelling the player's way
    int oncomingCars = 0;        ///< cars on the other side of a two-way road
    float trafficSpeedMin = 12;  ///< units per second (about 43 km/h)
    float trafficSpeedMax = 18;  ///< units per second (about 65 km/h)
    /// Weights of the bodies traffic is drawn from, by TrafficBodyKind; lorries are "TurboTruck"s.
    std::array<float, kTrafficBodyKinds> mix{3, 3, 1, 2, 1};
    std::vector<LevelHazard> hazards;  ///< in the order they come
    std::vector<float> rampTrucks;     ///< where a lorry with a jump ramp waits
    std::vector<LevelStretch> tunnels;
    std::vector<LevelStretch> bridges;
    float timeLimit = 0;            ///< seconds; 0 for no time limit
    bool checkpoints = false;       ///< driven along four points: three bonuses, then the finish
    float bonusPerCheckpoint = 10;  ///< seconds a checkpoint adds
    int rivals = 0;                 ///< computer-driven cars racing to the destination
    float rivalTopSpeed = 40;       ///< in the rivals' own speed measure (about 0.48 per km/h)
    int startLane = -1;             ///< lane the car starts in; -1: the scene's usual one
    std::string sky;                ///< the level's own sky; empty: the scene's
};

/// What is planted along the road.
enum class Scenery { Countryside, Forest, City, Coast };

/// The light and the land of a level scene.
struct LevelLook {
    std::string sky = "sky_day";  ///< the scene's sky; its light follows it (see skyLightOf)
    float skyTurn = 0.5f;         ///< degrees per second the sky turns
    Scenery scenery = Scenery::Countryside;
    glm::vec3 ground{0.42f, 0.62f, 0.3f};  ///< colour of the land, RGB 0..1
    bool streetLights = false;             ///< lamps along both sides of the road
};

/// The levels of one level scene.
struct TrafficSceneSpec {
    GameMode mode = GameMode::OneWay;
    int lanes = 3;  ///< lanes side by side; on a two-way road half go each way
    bool twoWay = false;
    LevelLook look;
    std::vector<std::string> skies;        ///< the two-way levels' skies, by their rule
    std::vector<TrafficLevelSpec> levels;  ///< by level number, consecutive from the mode's first

    /// The longest level, for the length of the road.
    float longestLevel() const;
    /// The level with that number, or nullptr.
    const TrafficLevelSpec* level(int levelNus) const;
    /// The numbers of the first and the last level; 0 when there are none.
    int firstLevel() const;
    int lastLevel() const;
};

/// Every level of the traffic racer, by mode (indexed by GameMode).
struct TrafficLevelTable {
    std::array<TrafficSceneSpec, 4> scenes;
    const TrafficSceneSpec& of(GameMode mode) const { return scenes[static_cast<std::size_t>(mode)]; }
};

struct TrafficLevelsLoad {
    TrafficLevelTable table;
    std::vector<std::string> problems;  ///< why the text was refused; empty when it was taken
};

/// Reads the JSON text of assets/traffic_levels.json (comments allowed). A text of the wrong shape
/// (a number out of its range, a gap in a mode's level numbers, an unknown sky) is refused as a
/// whole: the table is then the fallback and `problems` names what was wrong, and where.
TrafficLevelsLoad parseTrafficLevels(std::string_view text);
/// The same from a file; a missing or unreadable file is a problem like any other.
TrafficLevelsLoad loadTrafficLevels(const std::filesystem::path& file);
/// The levels used without the file: one short, quiet level per mode at its first level number.
TrafficLevelTable fallbackTrafficLevels();

/// This engine's level table (kept in the engine's record): what useTrafficLevels set, else the
/// fallback. The level scenes build from it and the menu lists it.
const TrafficLevelTable& trafficLevels(Engine& engine);
void useTrafficLevels(Engine& engine, TrafficLevelTable table);

/// The name of a scenery kind as the table writes it ("countryside", "forest", "city", "coast").
std::string_view sceneryName(Scenery scenery);

}  // namespace tv
