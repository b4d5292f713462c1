/*
 * Reads the traffic level table from JSON, checks it and keeps the one in use with the engine.
 * loadTrafficLevels reads the file and passes its text to parseTrafficLevels, which walks down
 * through modes, scenes and levels with a Reader at each step. Readers add to one shared list of
 * problems and carry on with fallback values, so a single pass reports as many mistakes as it can.
 * One problem is enough to refuse the whole table and return the built-in one with the list. The
 * result takes effect once it is handed to useTrafficLevels; until then trafficLevels supplies the
 * built-in table.
 */
#include "content/traffic_levels.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include <nlohmann/json.hpp>

#include "content/sky_presets.hpp"
#include "platform/core/engine.hpp"

namespace tv {
namespace {

using json = nlohmann::json;

// A name's position here is cast to GameMode and indexes the table's scenes, so the order must
// follow that enum. The scenery names below are tied to Scenery in the same way.
constexpr std::array<std::string_view, 4> kModeNames{"OneWay", "TwoWay", "TimeLeft", "Race"};
constexpr std::array<std::string_view, 4> kSceneryNames{"countryside", "forest", "city", "coast"};
constexpr std::array<std::string_view, kTrafficBodyKinds> kBodyNames{"hatch", "sedan", "sports", "van",
                                                                     "truck"};

// Ranges a level's numbers must keep to: wide enough for any level worth playing, narrow enough
// that a slip of the pen (a length in kilometres, a speed in km/h) is caught.
constexpr float kShortest = 300, kLongest = 6000;
constexpr int kMostCars = 200;
constexpr float kSlowest = 1, kFastest = 45;  // units per second
constexpr float kLongestTime = 3600;

/// Reads one JSON object's fields, naming each problem with where it is.
class Reader {
  public:
    // Keeps references to the JSON node and the problem list, so both must outlive the reader. The
    // text in where ends with a dot, ready for a key to follow.
    Reader(const json& node, std::string where, std::vector<std::string>& problems)
        : node_(node), where_(std::move(where)), problems_(problems) {}

    // False for a node that is not an object, so a list entry of the wrong type reads as one with
    // no fields. The other methods call this first because indexing a const object with a missing
    // key is not allowed.
    bool has(const char* key) const { return node_.is_object() && node_.contains(key); }

    // An absent key quietly gives the fallback, while a wrong type or a value out of range also
    // records a problem. Both ends of the range are allowed.
    float number(const char* key, float lo, float hi, float fallback) {
        if (!has(key))
            return fallback;
        const json& v = node_[key];
        if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi) {
            problem(key, "must be a number from " + show(lo) + " to " + show(hi));
            return fallback;
        }
        return v.get<float>();
    }
    int whole(const char* key, int lo, int hi, int fallback) {
        if (!has(key))
            return fallback;
        const json& v = node_[key];
        // A number written as 3.0 is parsed as floating point and is refused here.
        if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi) {
            problem(key, "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
            return fallback;
        }
        return v.get<int>();
    }
    bool flag(const char* key, bool fallback) {
        if (!has(key))
            return fallback;
        if (!node_[key].is_boolean()) {
            problem(key, "must be true or false");
            return fallback;
        }
        return node_[key].get<bool>();
    }
    std::string sky(const char* key, const std::string& fallback) {
        if (!has(key))
            return fallback;
        const json& v = node_[key];
        if (v.is_string() && isSky(v.get<std::string>()))
            return v.get<std::string>();
        problem(key, "must name one of the skies (" + skyList() + ")");
        return fallback;
    }
    glm::vec3 colour(const char* key, const glm::vec3& fallback) {
        if (!has(key))
            return fallback;
        const json& v = node_[key];
        // The type and the size are tested before the elements, and is_number before the
        // comparisons, so that text or nested values are not compared with numbers.
        if (!v.is_array() || v.size() != 3 || !std::all_of(v.begin(), v.end(), [](const json& c) {
                return c.is_number() && c >= 0 && c <= 1;
            })) {
            problem(key, "must be three numbers from 0 to 1 (red, green, blue)");
            return fallback;
        }
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }
    /// The array under `key` (empty when absent), or nullptr with a problem when it is no array.
    const json* list(const char* key) {
        // Static, so that the pointer returned for an absent key stays valid after the call.
        // Callers then loop over nothing, and need to test for nullptr just for the wrong type.
        static const json kEmpty = json::array();
        if (!has(key))
            return &kEmpty;
        if (!node_[key].is_array()) {
            problem(key, "must be a list");
            return nullptr;
        }
        return &node_[key];
    }
    void problem(const std::string& key, const std::string& what) {
        // With where_ "modes[0].levels[2]." and the key "length" this gives
        // "modes[0].levels[2].length must be a number from 300 to 6000".
        problems_.push_back(where_ + key + " " + what);
    }
    /// A reader of the element `index` of the list under `key`.
    Reader element(const char* key, std::size_t index) const {
        // The key must be present and the index within its list, which holds inside a loop over
        // what list returned. The new reader writes to the same problem list.
        return Reader(node_[key][index], where_ + key + "[" + std::to_string(index) + "].", problems_);
    }
    const json& node() const { return node_; }
    const std::string& where() const { return where_; }
    std::vector<std::string>& problems() const { return problems_; }

    static bool isSky(const std::string& name) {
        const auto names = skyPresetNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }

  private:
    static std::string show(float v) {
        std::string s = std::to_string(v);
        // Trims what to_string pads: "300.000000" becomes "300." and then "300", while "0.500000"
        // becomes "0.5". The decimal point stops the trimming from reaching the zeros of 300.
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
        return s;
    }
    static std::string skyList() {
        std::string names;
        for (std::string_view n : skyPresetNames())
            names += (names.empty() ? "" : ", ") + std::string(n);
        return names;
    }
    const json& node_;
    std::string where_;
    std::vector<std::string>& problems_;
};

// Tunnels and bridges: {"at": s, "length": l}, lying on the road.
std::vector<LevelStretch> readStretches(Reader& r, const char* key, float roadLength) {
    std::vector<LevelStretch> stretches;
    const json* list = r.list(key);
    for (std::size_t i = 0; list && i < list->size(); ++i) {
        Reader s = r.element(key, i);
        LevelStretch stretch;
        stretch.at = s.number("at", 0, roadLength, 0);
        stretch.length = s.number("length", 20, 1000, 100);
        // An absent "at" passes number without a complaint, so it is reported separately.
        if (!s.has("at"))
            s.problem("at", "is missing");
        // Kept even when a field was faulty, since the recorded problem already causes the whole
        // table to be refused.
        stretches.push_back(stretch);
    }
    return stretches;
}

std::vector<float> readPlaces(Reader& r, const char* key, float lo, float hi) {
    std::vector<float> places;
    const json* list = r.list(key);
    for (std::size_t i = 0; list && i < list->size(); ++i) {
        const json& v = (*list)[i];
        // Bad entries are reported and left out, so the result can be shorter than the list.
        if (!v.is_number() || v < lo || v > hi)
            r.problem(std::string(key) + "[" + std::to_string(i) + "]",
                      "must be a place on the level's road (" + std::to_string(static_cast<int>(lo)) +
                          " to " + std::to_string(static_cast<int>(hi)) + ")");
        else
            places.push_back(v.get<float>());
    }
    return places;
}

std::vector<LevelHazard> readHazards(Reader& r, float roadLength, int lanes) {
    std::vector<LevelHazard> hazards;
    const json* list = r.list("hazards");
    for (std::size_t i = 0; list && i < list->size(); ++i) {
        Reader h = r.element("hazards", i);
        LevelHazard hazard;
        const std::string kind =
            h.has("kind") && h.node()["kind"].is_string() ? h.node()["kind"].get<std::string>() : "";
        if (kind == "works")
            hazard.kind = HazardKind::RoadWorks;
        else if (kind == "barrier")
            hazard.kind = HazardKind::Barrier;
        else
            h.problem("kind", "must be \"works\" or \"barrier\"");
        if (!h.has("at"))
            h.problem("at", "is missing");
        // Hazards keep 100 from the start and 60 from the end: a road of 300 allows 100 to 240.
        // The max keeps the upper bound from falling below the lower one.
        hazard.at = h.number("at", 100, std::max(100.0f, roadLength - 60), 100);
        // Counts from 0 over the lanes passed in, which readLevel limits to the player's own
        // direction; -1 is accepted too and is the value when none is given.
        hazard.lane = h.whole("lane", -1, lanes - 1, -1);
        hazard.length = h.number("length", 0, 200, 0);
        hazards.push_back(hazard);
    }
    return hazards;
}

std::array<float, kTrafficBodyKinds> readMix(Reader& r,
                                             const std::array<float, kTrafficBodyKinds>& fallback) {
    if (!r.has("mix"))
        return fallback;
    const json& mix = r.node()["mix"];
    if (!mix.is_object()) {
        r.problem("mix", "must be an object of body: weight");
        return fallback;
    }
    // Starts from zeros, not from the fallback, so a mix that is given replaces the default
    // entirely: {"van": 1} leaves the other bodies at 0.
    std::array<float, kTrafficBodyKinds> weights{};
    Reader m(mix, r.where() + "mix.", r.problems());
    // Looks for keys that match no body, which the loop over known names below would pass over in
    // silence, as with a misspelt "vans".
    for (auto it = mix.begin(); it != mix.end(); ++it)
        if (std::find(kBodyNames.begin(), kBodyNames.end(), it.key()) == kBodyNames.end())
            m.problem(it.key(), "is not a body (hatch, sedan, sports, van, truck)");
    for (std::size_t i = 0; i < kBodyNames.size(); ++i)
        weights[i] = m.number(std::string(kBodyNames[i]).c_str(), 0, 100, 0);
    // Refuses a mix in which no body could be picked by weight.
    if (std::all_of(weights.begin(), weights.end(), [](float w) { return w <= 0; })) {
        r.problem("mix", "must give some body a weight above 0");
        return fallback;
    }
    return weights;
}

TrafficLevelSpec readLevel(Reader& r, const TrafficSceneSpec& scene) {
    TrafficLevelSpec level;
    if (!r.has("level"))
        r.problem("level", "is missing");
    level.levelNus = r.whole("level", 1, 999, 1);
    // Read before the hazards, ramps, tunnels and bridges, whose allowed places depend on it.
    level.length = r.number("length", kShortest, kLongest, level.length);
    level.trafficCars = r.whole("traffic", 0, kMostCars, level.trafficCars);
    level.oncomingCars = r.whole("oncoming", 0, kMostCars, 0);
    if (level.oncomingCars > 0 && !scene.twoWay)
        r.problem("oncoming", "needs a two-way road");
    if (r.has("speed")) {
        const json& speed = r.node()["speed"];
        // The conditions run from left to right, so the elements are looked at once there are
        // known to be two, and compared once they are known to be numbers. Equal ends are allowed,
        // for traffic at a single speed.
        if (!speed.is_array() || speed.size() != 2 || !speed[0].is_number() || !speed[1].is_number() ||
            speed[0] < kSlowest || speed[1] > kFastest || speed[0] > speed[1])
            r.problem("speed", "must be [slowest, fastest] in units per second, 1 to 45");
        else
            level.trafficSpeedMin = speed[0].get<float>(), level.trafficSpeedMax = speed[1].get<float>();
    }
    level.mix = readMix(r, level.mix);
    // On a two-way road half of the lanes belong to oncoming traffic: with 4 lanes, hazards and
    // the start lane may use 0 and 1.
    const int ownLanes = scene.twoWay ? scene.lanes / 2 : scene.lanes;
    level.hazards = readHazards(r, level.length, ownLanes);
    // Ramps must leave 150 of road after them, so a level of 300 takes them from 100 to 150.
    level.rampTrucks = readPlaces(r, "ramps", 100, std::max(100.0f, level.length - 150));
    level.tunnels = readStretches(r, "tunnels", level.length);
    level.bridges = readStretches(r, "bridges", level.length);
    level.timeLimit = r.number("time", 0, kLongestTime, 0);
    level.checkpoints = r.flag("checkpoints", false);
    level.bonusPerCheckpoint = r.number("bonus", 0, 120, level.bonusPerCheckpoint);
    level.rivals = r.whole("rivals", 0, 6, 0);
    level.rivalTopSpeed = r.number("rivalSpeed", 10, 120, level.rivalTopSpeed);
    level.startLane = r.whole("startLane", -1, ownLanes - 1, -1);
    level.sky = r.sky("sky", "");
    return level;
}

LevelLook readLook(Reader& r) {
    LevelLook look;
    if (!r.has("look"))
        return look;
    Reader l(r.node()["look"], r.where() + "look.", r.problems());
    look.sky = l.sky("sky", look.sky);
    look.skyTurn = l.number("skyTurn", 0, 30, look.skyTurn);
    look.ground = l.colour("ground", look.ground);
    look.streetLights = l.flag("streetLights", false);
    if (l.has("scenery")) {
        const json& v = l.node()["scenery"];
        // Both branches end in the same end iterator for a value that is no string or an unknown
        // name, so one test covers both.
        const auto found = v.is_string()
                               ? std::find(kSceneryNames.begin(), kSceneryNames.end(), v.get<std::string>())
                               : kSceneryNames.end();
        if (found == kSceneryNames.end())
            l.problem("scenery", "must be countryside, forest, city or coast");
        else
            look.scenery = static_cast<Scenery>(found - kSceneryNames.begin());
    }
    return look;
}

// Level numbers run on from the mode's first, one after another, so that the menu's list and the
// scene's list agree on every entry.
void checkNumbering(Reader& r, const TrafficSceneSpec& scene) {
    // Stops at the first mismatch, since later levels would mostly be off by the same slip. If the
    // first index is 1, levels 1, 2, 4 give one problem: expected 3, found 4.
    int expected = infoOf(scene.mode).firstLockIndex;
    for (const TrafficLevelSpec& level : scene.levels) {
        if (level.levelNus != expected) {
            r.problem("levels", "must be numbered " + std::to_string(expected) +
                                    " and on without gaps (found " + std::to_string(level.levelNus) + ")");
            return;
        }
        ++expected;
    }
}

TrafficSceneSpec readScene(Reader& r, GameMode mode) {
    TrafficSceneSpec scene;
    scene.mode = mode;
    // Direction and lane count are read before the levels, because readLevel takes its lane limits
    // and its oncoming check from the scene.
    scene.twoWay = r.flag("twoWay", false);
    scene.lanes = r.whole("lanes", 2, 6, 3);
    if (scene.twoWay && scene.lanes % 2 != 0)
        r.problem("lanes", "must be even on a two-way road");
    scene.look = readLook(r);
    if (const json* skies = r.list("skies"))
        for (std::size_t i = 0; i < skies->size(); ++i) {
            const json& sky = (*skies)[i];
            if (sky.is_string() && Reader::isSky(sky.get<std::string>()))
                scene.skies.push_back(sky.get<std::string>());
            else
                r.problem("skies[" + std::to_string(i) + "]", "must name a sky");
        }
    const json* levels = r.list("levels");
    if (levels && levels->empty())
        r.problem("levels", "must hold at least one level");
    for (std::size_t i = 0; levels && i < levels->size(); ++i) {
        Reader l = r.element("levels", i);
        scene.levels.push_back(readLevel(l, scene));
    }
    checkNumbering(r, scene);
    return scene;
}

// Pairs the problems with the built-in table, so a caller has playable levels even after a failed
// load.
TrafficLevelsLoad refuse(std::vector<std::string> problems) {
    return {fallbackTrafficLevels(), std::move(problems)};
}

/// The engine's record of the table in use.
struct TrafficLevelRecord {
    std::optional<TrafficLevelTable> table;
};

}  // namespace

float TrafficSceneSpec::longestLevel() const {
    float longest = 0;
    for (const TrafficLevelSpec& level : levels)
        longest = std::max(longest, level.length);
    return longest;
}

// The pointer leads into the scene's own list and is good until that list changes; nullptr when no
// level has the number.
const TrafficLevelSpec* TrafficSceneSpec::level(int levelNus) const {
    for (const TrafficLevelSpec& l : levels)
        if (l.levelNus == levelNus)
            return &l;
    return nullptr;
}

// Takes the first entry, not the smallest number, and so relies on the ascending order that
// checkNumbering demands. An empty scene gives 0.
int TrafficSceneSpec::firstLevel() const {
    return levels.empty() ? 0 : levels.front().levelNus;
}

int TrafficSceneSpec::lastLevel() const {
    return levels.empty() ? 0 : levels.back().levelNus;
}

std::string_view sceneryName(Scenery scenery) {
    return kSceneryNames[static_cast<std::size_t>(scenery)];
}

TrafficLevelsLoad parseTrafficLevels(std::string_view text) {
    json doc;
    try {
        doc = json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const json::exception& error) {
        // Without a document there is nothing to walk, so this and a missing "modes" list return
        // at once with a single problem.
        return refuse({std::string("not valid JSON (") + error.what() + ")"});
    }
    std::vector<std::string> problems;
    if (!doc.is_object() || !doc.contains("modes") || !doc["modes"].is_array())
        return refuse({"needs a list \"modes\" of the four modes"});
    TrafficLevelsLoad load;
    std::array<bool, 4> seen{};
    const json& modes = doc["modes"];
    for (std::size_t i = 0; i < modes.size(); ++i) {
        Reader r(modes[i], "modes[" + std::to_string(i) + "].", problems);
        // Mixing an element with a temporary makes this a copy, whose life is extended to that of
        // the reference. An absent name becomes null and fails the string test below.
        const json& name = modes[i].is_object() && modes[i].contains("mode") ? modes[i]["mode"] : json();
        const auto found = name.is_string()
                               ? std::find(kModeNames.begin(), kModeNames.end(), name.get<std::string>())
                               : kModeNames.end();
        if (found == kModeNames.end()) {
            r.problem("mode", "must be OneWay, TwoWay, TimeLeft or Race");
            continue;
        }
        const auto index = static_cast<std::size_t>(found - kModeNames.begin());
        // A repeated mode is still read and overwrites the earlier one, but the problem recorded
        // here means that table is not returned.
        if (seen[index])
            r.problem("mode", "comes twice");
        seen[index] = true;
        load.table.scenes[index] = readScene(r, static_cast<GameMode>(index));
    }
    // Collected after the loop, as a mode may stand anywhere in the list.
    for (std::size_t i = 0; i < seen.size(); ++i)
        if (!seen[i])
            problems.push_back("the mode " + std::string(kModeNames[i]) + " is missing");
    if (!problems.empty())
        return refuse(std::move(problems));
    return load;
}

TrafficLevelsLoad loadTrafficLevels(const std::filesystem::path& file) {
    constexpr const char* kInstead = "; each mode has one plain level instead";
    std::error_code error;
    std::ifstream in(file, std::ios::binary);
    // The error_code overload keeps a failing check from throwing. The test for a regular file
    // turns away directories, which some platforms let a stream open.
    if (!std::filesystem::is_regular_file(file, error) || !in)
        return refuse({file.string() + " cannot be read" + kInstead});
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return refuse({file.string() + " cannot be read" + kInstead});
    TrafficLevelsLoad load = parseTrafficLevels(text);
    // Adds the file's name and the consequence to each problem; a clean load has none, so the loop
    // does nothing.
    for (std::string& problem : load.problems)
        problem = file.string() + " is damaged (" + problem + ")" + kInstead;
    return load;
}

TrafficLevelTable fallbackTrafficLevels() {
    TrafficLevelTable table;
    for (const GameModeInfo& info : gameModes()) {
        TrafficSceneSpec& scene = table.scenes[static_cast<std::size_t>(info.mode)];
        scene.mode = info.mode;
        scene.twoWay = info.mode == GameMode::TwoWay;
        scene.lanes = scene.twoWay ? 4 : 3;
        TrafficLevelSpec level;
        // Takes the mode's first index, the same number checkNumbering asks of a file, so the
        // built-in table keeps the numbering rule.
        level.levelNus = info.firstLockIndex;
        level.length = 900;
        level.trafficCars = 8;
        level.oncomingCars = scene.twoWay ? 8 : 0;
        if (info.mode == GameMode::TimeLeft) {
            level.timeLimit = 60;
            level.checkpoints = true;
        }
        if (info.mode == GameMode::Race) {
            level.rivals = 1;
            level.rivalTopSpeed = 30;
        }
        scene.levels.push_back(level);
    }
    return table;
}

// Fills the record on first use, so there are levels to return even if nothing has been loaded.
// The reference leads into the engine's record.
const TrafficLevelTable& trafficLevels(Engine& engine) {
    TrafficLevelRecord& record = engine.statics<TrafficLevelRecord>();
    if (!record.table)
        record.table = fallbackTrafficLevels();
    return *record.table;
}

void useTrafficLevels(Engine& engine, TrafficLevelTable table) {
    // Replaces the table in place, so pointers to levels or scenes' lists taken from the earlier
    // one must not be used after this call.
    engine.statics<TrafficLevelRecord>().table = std::move(table);
}

}  // namespace tv
