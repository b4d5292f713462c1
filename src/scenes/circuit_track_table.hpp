#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace tv {

class Engine;

/// How the roadside is closed off.
enum class BarrierStyle { Rail, Wall, Tyres };

/// Scenery along a track: one prop every `every` metres on each side, `from`..`to` metres beyond
/// the barrier, scaled between scale.x and scale.y, tinted (painted parts) when a tint is given.
struct PropRule {
    std::string mesh;  ///< a scenery mesh name (see sceneryMesh)
    float every = 30;  ///< metres between props along the track, >= 3
    float from = 3;    ///< metres beyond the barrier, >= 0
    float to = 20;     ///< >= from
    glm::vec2 scale{1, 1};
    std::optional<glm::vec3> tint;  ///< RGB 0..1
};

/// Mountains standing round a track on the horizon.
struct MountainRule {
    std::string mesh = "mountain";
    int count = 0;              ///< 0..24
    glm::vec3 tint{0.5f};       ///< RGB of their painted flanks
    glm::vec2 height{80, 160};  ///< metres, lowest and highest
};

/// The look of a track: sky and fog, colours, barrier and scenery.
struct TrackTheme {
    std::string sky = "sky_day";  ///< a sky preset name
    glm::vec3 fog{0.78f, 0.84f, 0.9f};
    float fogStart = 300;              ///< metres
    float fogEnd = 1500;               ///< metres, > fogStart
    glm::vec2 sun{45, 150};            ///< the sun's elevation and compass direction, degrees
    std::optional<glm::vec3> ambient;  ///< the scene's ambient light; the default when unset
    glm::vec3 ground{0.4f, 0.6f, 0.3f};
    glm::vec3 verge{0.45f, 0.62f, 0.32f};
    glm::vec3 asphalt{0.27f, 0.27f, 0.29f};
    glm::vec3 lines{0.95f, 0.95f, 0.95f};
    BarrierStyle barrier = BarrierStyle::Rail;
    std::vector<PropRule> props;
    MountainRule mountains;
};

/// One track of the table. Tracks 1..12 are road tracks (open, `lanes` lanes), 13..24 lap circuits
/// (closed, `width` wide).
struct TrackSpec {
    int number = 0;  ///< 1..24
    std::string name;
    std::string theme;              ///< a theme of the same table
    std::string sky;                ///< replaces the theme's sky when set
    int lanes = 4;                  ///< road tracks: 2..6, an even number
    float width = 13;               ///< lap circuits: metres of racing surface, 8..30
    float par = 120;                ///< the race timer's starting time, seconds
    std::vector<glm::vec3> points;  ///< [x, height, z] metres; the road passes through each

    bool circuit() const { return number > 12; }
};

/// The 24 tracks and their themes.
struct TrackTable {
    std::map<std::string, TrackTheme, std::less<>> themes;
    std::vector<TrackSpec> tracks;  ///< track n at index n - 1, all 24

    /// Track `number` (1..24); track 1 for any other number.
    const TrackSpec& track(int number) const;
    /// The theme of `track`, with the track's own sky.
    TrackTheme themeOf(const TrackSpec& track) const;
};

/// A table as read, with one line per track or theme that could not be used.
struct TrackTableLoad {
    TrackTable table;
    std::vector<std::string> problems;
};

/// Reads the JSON text of assets/circuit_tracks.json (comments allowed). A track that is missing
/// or not a track (too few points, a point out of the world, an unknown theme or size) is
/// replaced by its plain stand-in, and a theme that is not a theme (an unknown sky or prop, a
/// colour outside 0..1) by the plain theme; `problems` names each. Text that is not JSON at all
/// gives the whole stand-in table.
TrackTableLoad parseTrackTable(std::string_view text);
/// The same from a file; a file that cannot be read gives the whole stand-in table.
TrackTableLoad loadTrackTable(const std::filesystem::path& file);
/// The stand-in table: plain curving roads and rounded circuits of growing size, in the plain theme.
TrackTable fallbackTrackTable();

/// The tracks of this engine's game, kept in its record: what useCircuitTrackTable set, else the
/// stand-in table.
const TrackTable& circuitTrackTable(Engine& engine);
/// Sets the tracks for this engine (at start-up, before the first scene).
void useCircuitTrackTable(Engine& engine, TrackTable table);

}  // namespace tv
