/*
 * Turns a JSON text into a table of 24 tracks and their named themes, putting generated plain
 * tracks in the place of entries it has to reject. A file's text goes from loadTrackTable to
 * parseTrackTable, which reads the themes first, because each track is checked against the theme
 * names already in the table, then the tracks, and last fills the empty slots from fallbackTrack.
 * The read functions stop at the first bad value, and their reason becomes one line in the load's
 * problems instead of ending the load. The table in use is kept per engine: useCircuitTrackTable
 * replaces it, and circuitTrackTable hands it out, making the plain one if none was set.
 */
#include "scenes/circuit_track_table.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "content/circuit_props.hpp"
#include "content/sky_presets.hpp"
#include "platform/core/engine.hpp"

namespace tv {
namespace {

using nlohmann::json;

// Sizes the table and bounds the "number" member. The split at 12 in fallbackTrack and the "1 to
// 24" in a problem text are written out separately, so a change here has to be carried there too.
constexpr int kTracks = 24;
// Applied to x and z each on its own, so the allowed area is a square, not a circle.
constexpr float kWorldReach = 20000;  ///< metres from the origin a point may lie
constexpr const char* kPlainTheme = "plain";

// ---- reading values: each returns false, with `why` set, when the value is not what it must be ----

bool number(const json& v, float lo, float hi, float& out) {
    if (!v.is_number())
        return false;
    const double d = v.get<double>();
    // Both bounds are inclusive. The test runs on the double, before narrowing, and `out` is
    // written only on success, so a rejected value leaves the default in place.
    if (!std::isfinite(d) || d < lo || d > hi)
        return false;
    out = static_cast<float>(d);
    return true;
}

// Components are written as they pass, so a failure at the third leaves the first two changed in
// `out`. Callers therefore drop the whole theme or prop on failure, or read into a local first.
bool colour(const json& v, glm::vec3& out) {
    if (!v.is_array() || v.size() != 3)
        return false;
    for (std::size_t i = 0; i < 3; ++i)
        if (!number(v[i], 0, 1, out[static_cast<glm::length_t>(i)]))
            return false;
    return true;
}

// The two values are a low and a high end and must come in that order; equal ones pass and give a
// fixed value.
bool pair(const json& v, float lo, float hi, glm::vec2& out) {
    return v.is_array() && v.size() == 2 && number(v[0], lo, hi, out.x) && number(v[1], lo, hi, out.y) &&
           out.x <= out.y;
}

bool skyKnown(const std::string& name) {
    const auto names = skyPresetNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Optional members: absent leaves `out` as it is; present but wrong fails.
template <class Read>
bool optional(const json& object, const char* key, Read read) {
    // A member set to null counts as present, so it goes to `read` and fails there like any other
    // wrong type.
    const auto it = object.find(key);
    return it == object.end() || read(*it);
}

bool readProp(const json& v, PropRule& p, std::string& why) {
    if (!v.is_object() || !v.contains("mesh") || !v["mesh"].is_string()) {
        why = "a prop without a mesh";
        return false;
    }
    p.mesh = v["mesh"].get<std::string>();
    if (!sceneryMesh(p.mesh)) {
        why = "unknown prop '" + p.mesh + "'";
        return false;
    }
    // The check of `to` against `from` comes last, once both have their final values. It also
    // covers a default: giving only "from" fails if it lies beyond the default `to`.
    const bool ok = optional(v, "every", [&](const json& x) { return number(x, 3, 10000, p.every); }) &&
                    optional(v, "from", [&](const json& x) { return number(x, 0, 2000, p.from); }) &&
                    optional(v, "to", [&](const json& x) { return number(x, 0, 2000, p.to); }) &&
                    optional(v, "scale", [&](const json& x) { return pair(x, 0.05f, 50, p.scale); }) &&
                    optional(v, "tint",
                             [&](const json& x) {
                                 // Read into a local so that `p.tint` stays empty unless a whole
                                 // colour was read; placeProps makes a tinted material only when
                                 // it holds one.
                                 glm::vec3 t;
                                 if (!colour(x, t))
                                     return false;
                                 p.tint = t;
                                 return true;
                             }) &&
                    p.to >= p.from;
    if (!ok)
        why = "prop '" + p.mesh + "' has a value out of range";
    return ok;
}

bool readMountains(const json& v, MountainRule& m, std::string& why) {
    // Set up front for every failure below. It is still set after a success, so `why` means
    // something only when the result is false.
    why = "mountains out of range";
    if (!v.is_object())
        return false;
    float count = 0;
    if (!optional(v, "count", [&](const json& x) { return number(x, 0, 24, count); }))
        return false;
    // The count is read as a float and cut to a whole number, so 3.9 gives 3. Without a "count" it
    // becomes 0, which makes buildScenery place no mountains.
    m.count = static_cast<int>(count);
    if (!optional(v, "mesh",
                  [&](const json& x) { return x.is_string() && sceneryMesh(m.mesh = x.get<std::string>()); }))
        return false;
    return optional(v, "tint", [&](const json& x) { return colour(x, m.tint); }) &&
           optional(v, "height", [&](const json& x) { return pair(x, 1, 2000, m.height); });
}

// Fills `t` as it goes, so after a failure it may be half read; parseTrackTable stores it only
// when this returns true.
bool readTheme(const json& v, TrackTheme& t, std::string& why) {
    if (!v.is_object()) {
        why = "not an object";
        return false;
    }
    if (!optional(v, "sky",
                  [&](const json& x) { return x.is_string() && skyKnown(t.sky = x.get<std::string>()); })) {
        why = "unknown sky";
        return false;
    }
    const bool colours = optional(v, "fog", [&](const json& x) { return colour(x, t.fog); }) &&
                         optional(v, "ground", [&](const json& x) { return colour(x, t.ground); }) &&
                         optional(v, "verge", [&](const json& x) { return colour(x, t.verge); }) &&
                         optional(v, "asphalt", [&](const json& x) { return colour(x, t.asphalt); }) &&
                         optional(v, "lines", [&](const json& x) { return colour(x, t.lines); }) &&
                         optional(v, "ambient", [&](const json& x) {
                             glm::vec3 a;
                             if (!colour(x, a))
                                 return false;
                             t.ambient = a;
                             return true;
                         });
    // fogEnd is compared with fogStart after both are read, so a theme that gives just one of them
    // is checked against the other's default.
    const bool distances =
        optional(v, "fogStart", [&](const json& x) { return number(x, 1, 20000, t.fogStart); }) &&
        optional(v, "fogEnd", [&](const json& x) { return number(x, 1, 20000, t.fogEnd); }) &&
        t.fogEnd > t.fogStart && optional(v, "sun", [&](const json& x) {
            return x.is_array() && x.size() == 2 && number(x[0], 1, 90, t.sun.x) &&
                   number(x[1], -360, 360, t.sun.y);
        });
    if (!colours || !distances) {
        why = "a colour, the fog or the sun out of range";
        return false;
    }
    const bool barrier = optional(v, "barrier", [&](const json& x) {
        if (!x.is_string())
            return false;
        const std::string style = x.get<std::string>();
        if (style == "rail")
            t.barrier = BarrierStyle::Rail;
        else if (style == "wall")
            t.barrier = BarrierStyle::Wall;
        else if (style == "tyres")
            t.barrier = BarrierStyle::Tyres;
        else
            return false;
        return true;
    });
    if (!barrier) {
        why = "a barrier that is not rail, wall or tyres";
        return false;
    }
    if (const auto props = v.find("props"); props != v.end()) {
        if (!props->is_array()) {
            why = "props that are not a list";
            return false;
        }
        for (const json& p : *props) {
            PropRule rule;
            if (!readProp(p, rule, why))
                return false;
            t.props.push_back(rule);
        }
    }
    if (const auto m = v.find("mountains"); m != v.end() && !readMountains(*m, t.mountains, why))
        return false;
    return true;
}

bool readTrack(const json& v, const TrackTable& table, TrackSpec& t, std::string& why) {
    why = "not a track";
    if (!v.is_object() || !v.contains("theme") || !v["theme"].is_string() || !v.contains("points") ||
        !v["points"].is_array())
        return false;
    t.name = v.value("name", std::string("Track ") + std::to_string(t.number));
    t.theme = v["theme"].get<std::string>();
    // Needs `table.themes` to be complete by now: a theme added after this call would be unknown
    // to the track.
    if (!table.themes.count(t.theme)) {
        why = "unknown theme '" + t.theme + "'";
        return false;
    }
    if (!optional(v, "sky",
                  [&](const json& x) { return x.is_string() && skyKnown(t.sky = x.get<std::string>()); })) {
        why = "unknown sky";
        return false;
    }
    // Read through a float because number() writes one. The fraction is dropped before the test
    // for evenness, so 4.5 passes as 4 while 5 fails; what remains is 2, 4 or 6 lanes.
    float lanes = static_cast<float>(t.lanes);
    const bool sizes = optional(v, "lanes", [&](const json& x) { return number(x, 2, 6, lanes); }) &&
                       static_cast<int>(lanes) % 2 == 0 &&
                       optional(v, "width", [&](const json& x) { return number(x, 8, 30, t.width); }) &&
                       optional(v, "par", [&](const json& x) { return number(x, 10, 3600, t.par); });
    t.lanes = static_cast<int>(lanes);
    if (!sizes) {
        why = "lanes, width or par out of range";
        return false;
    }
    for (const json& p : v["points"]) {
        glm::vec3 at;
        if (!p.is_array() || p.size() != 3 || !number(p[0], -kWorldReach, kWorldReach, at.x) ||
            !number(p[1], -5, 800, at.y) || !number(p[2], -kWorldReach, kWorldReach, at.z)) {
            why = "a point out of the world";
            return false;
        }
        t.points.push_back(at);
    }
    if (t.points.size() < 4) {
        why = "fewer than four points";
        return false;
    }
    // Only x and z count: two neighbouring points straight above each other fail, however far
    // apart their heights are.
    for (std::size_t i = 0; i + 1 < t.points.size(); ++i)
        if (glm::distance(glm::vec2(t.points[i].x, t.points[i].z),
                          glm::vec2(t.points[i + 1].x, t.points[i + 1].z)) < 1.0f) {
            why = "two points less than a metre apart";
            return false;
        }
    return true;
}

// Only the props are set; the sky, colours, fog and barrier stay at the defaults of TrackTheme.
TrackTheme plainTheme() {
    TrackTheme t;
    t.props = {{"tree", 30, 4, 30, {0.8f, 1.3f}, std::nullopt}};
    return t;
}

// A plain track of its own size: roads curve gently to and fro over low hills; circuits are
// rounded rectangles growing with the number.
TrackSpec fallbackTrack(int number) {
    TrackSpec t;
    t.number = number;
    t.name = "Track " + std::to_string(number);
    t.theme = kPlainTheme;
    // Tracks 1 to 12 are roads of 21 points. Track 1 is 1460 m long in z with a point every 73 m,
    // swings up to 60 m to either side and rises between 0 and 8 m; its par is 1460 / 22 + 15,
    // about 81.
    if (number <= 12) {
        const float length = 1400 + 60.0f * number;
        for (int i = 0; i <= 20; ++i) {
            const float z = length * static_cast<float>(i) / 20;
            t.points.push_back({std::sin(z / (140.0f + 10 * number)) * 60, 4 * (1 - std::cos(z / 300)), z});
        }
        t.par = length / 22 + 15;
        return t;
    }
    // `w` and `h` grow from 215 and 320 at track 13 to 380 and 540 at track 24.
    const float w = 200 + 15.0f * (number - 12), h = 300 + 20.0f * (number - 12), r = 70;
    const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int c = 0; c < 4; ++c) {
        // Each corner as three points round an arc; the sides between are straight.
        const float cx = corners[c][0] ? w - r : r, cz = corners[c][1] ? h - r : r;
        for (int k = 0; k < 3; ++k) {
            const float a = glm::radians(180.0f - 90.0f * c - 45.0f * k);
            t.points.push_back({cx + r * std::cos(a) - r, 0, cz + r * std::sin(a) - h * 0.5f});
        }
    }
    // Four times 2 * (w + h), divided by 24, plus 15: for track 13 that is 4280 / 24 + 15, about
    // 193.
    t.par = 4 * 2 * (w + h) / 24 + 15;
    return t;
}

std::string trackLabel(int number) {
    return "track " + std::to_string(number);
}

}  // namespace

// Looks up by position, so track n must sit at index n - 1, as both table builders here arrange. A
// number out of range gives the first track, which requires a table with at least one. The
// reference points into this table and lives no longer than it does.
const TrackSpec& TrackTable::track(int number) const {
    if (number >= 1 && number <= static_cast<int>(tracks.size()))
        return tracks[static_cast<std::size_t>(number - 1)];
    return tracks.front();
}

// Returns a copy, so a track's own sky can replace the theme's without changing it for other
// tracks that share the theme.
TrackTheme TrackTable::themeOf(const TrackSpec& track) const {
    const auto found = themes.find(track.theme);
    TrackTheme theme = found != themes.end() ? found->second : plainTheme();
    if (!track.sky.empty())
        theme.sky = track.sky;
    return theme;
}

TrackTable fallbackTrackTable() {
    TrackTable table;
    table.themes[kPlainTheme] = plainTheme();
    for (int n = 1; n <= kTracks; ++n)
        table.tracks.push_back(fallbackTrack(n));
    return table;
}

TrackTableLoad parseTrackTable(std::string_view text) {
    TrackTableLoad load;
    json root;
    try {
        root = json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const json::exception& error) {
        load.table = fallbackTrackTable();
        load.problems.push_back(std::string("not valid JSON (") + error.what() + "); plain tracks instead");
        return load;
    }
    TrackTable& table = load.table;
    // Put in before the file's themes are read, because the fallback tracks name it. A file may
    // define a theme of the same name, which then replaces this one for them as well.
    table.themes[kPlainTheme] = plainTheme();
    if (root.is_object() && root.contains("themes") && root["themes"].is_object())
        for (const auto& [name, value] : root["themes"].items()) {
            TrackTheme theme;
            std::string why;
            if (readTheme(value, theme, why))
                table.themes[name] = theme;
            else
                load.problems.push_back("theme '" + name + "': " + why + "; the plain theme instead");
        }
    table.tracks.resize(kTracks);
    // `read` marks slots holding a track from the file, `reported` those whose entry was rejected
    // and already has its problem line.
    std::vector<bool> read(kTracks, false), reported(kTracks, false);
    const json tracks = root.is_object() && root.contains("tracks") ? root["tracks"] : json::array();
    // A "tracks" member that is not a list is treated as an empty one, so all 24 tracks end up
    // reported as missing.
    for (const json& v : tracks.is_array() ? tracks : json::array()) {
        // Unlike the lanes, a fraction is refused here rather than cut off: 3.5 names no track.
        float n = 0;
        if (!v.is_object() || !v.contains("number") || !number(v["number"], 1, kTracks, n) ||
            n != std::floor(n)) {
            load.problems.push_back("a track without a number from 1 to 24 is left out");
            continue;
        }
        const auto index = static_cast<std::size_t>(n) - 1;
        // The first entry for a number settles it even when it was rejected: a later one is not
        // tried, and the slot gets the plain track.
        if (read[index] || reported[index]) {
            load.problems.push_back(trackLabel(static_cast<int>(n)) + " is listed twice; the first is used");
            continue;
        }
        TrackSpec track;
        track.number = static_cast<int>(n);
        std::string why;
        if (readTrack(v, table, track, why)) {
            table.tracks[index] = std::move(track);
            read[index] = true;
        } else {
            load.problems.push_back(trackLabel(track.number) + ": " + why + "; a plain track instead");
            reported[index] = true;
        }
    }
    // Runs after the whole list so that entries may come in any order. Rejected tracks are filled
    // without a second problem line.
    for (int n = 1; n <= kTracks; ++n) {
        const auto index = static_cast<std::size_t>(n - 1);
        if (read[index])
            continue;
        if (!reported[index])
            load.problems.push_back(trackLabel(n) + " is missing; a plain track instead");
        table.tracks[index] = fallbackTrack(n);
    }
    return load;
}

TrackTableLoad loadTrackTable(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text;
    if (in)
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file that opens gets past this check and is then turned down by the parser as
    // invalid JSON, which also leads to the plain tracks.
    if (!in.is_open() || in.bad()) {
        TrackTableLoad load{fallbackTrackTable(), {}};
        load.problems.push_back(file.string() + " cannot be read; plain tracks instead");
        return load;
    }
    TrackTableLoad load = parseTrackTable(text);
    for (std::string& problem : load.problems)
        problem = file.string() + ": " + problem;
    return load;
}

namespace {

// The engine holds one of these, so each engine has its own table.
struct CircuitTrackRecord {
    std::shared_ptr<const TrackTable> table;
};

}  // namespace

// The reference stays good until useCircuitTrackTable replaces the table, so look it up again
// rather than keeping it.
const TrackTable& circuitTrackTable(Engine& engine) {
    CircuitTrackRecord& record = engine.statics<CircuitTrackRecord>();
    if (!record.table)
        record.table = std::make_shared<const TrackTable>(fallbackTrackTable());
    return *record.table;
}

// CircuitTrackScenery reads the table when it wakes, so this has to come before then to have an
// effect on its track; what is already built stays as it is. The table must hold at least one
// track, since TrackTable::track falls back on the first.
void useCircuitTrackTable(Engine& engine, TrackTable table) {
    engine.statics<CircuitTrackRecord>().table = std::make_shared<const TrackTable>(std::move(table));
}

}  // namespace tv
