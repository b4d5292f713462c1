// The route fields of the 24 tracks, each under its own name, reached by track number.
#include <array>

#include "circuit/GamePlay.hpp"
#include "circuit/race_track.hpp"
#include "platform/vehicle/waypoint_container.hpp"

namespace tv {
namespace {

// Pairs the name of a GamePlay field with a pointer to that member, M being the field's type. One
// row serves two uses: describeAll hands both halves to the type builder, while the lookups
// further down skip the name and apply the pointer to their own object. The tables can be
// constexpr because a member pointer says which field of the class is meant and needs no GamePlay
// object.
template <class M>
struct Named {
    // Spelled exactly like the member beside it, odd spellings included. The lookups go by row
    // position, so this text matters to describeAll alone.
    const char* name;
    // Not an address by itself: it gives a field only once it is joined to an object with ->*.
    M GamePlay::*member;
};

// Track n sits in row n - 1, road tracks and lap circuits alike, so track 5 is row 4. The rows
// must stay in track order because opponentRoutes finds them by arithmetic. The size is written
// out: one row too many does not compile, but one too few leaves a last row with a null name and a
// null member pointer.
constexpr std::array<Named<GamePlay::Routes>, 24> kOpponentRoutes{{
    {"Track1Waypoints", &GamePlay::Track1Waypoints},   {"Track2Waypoints", &GamePlay::Track2Waypoints},
    {"Track3Waypoints", &GamePlay::Track3Waypoints},   {"Track4Waypoints", &GamePlay::Track4Waypoints},
    {"Track5WayPionts", &GamePlay::Track5WayPionts},   {"Track6WayPionts", &GamePlay::Track6WayPionts},
    {"Track7WayPionts", &GamePlay::Track7WayPionts},   {"Track8WayPionts", &GamePlay::Track8WayPionts},
    {"Track9WayPionts", &GamePlay::Track9WayPionts},   {"Track10WayPionts", &GamePlay::Track10WayPionts},
    {"Track11WayPionts", &GamePlay::Track11WayPionts}, {"Track12WayPionts", &GamePlay::Track12WayPionts},
    {"Track13WayPionts", &GamePlay::Track13WayPionts}, {"Track14WayPionts", &GamePlay::Track14WayPionts},
    {"Track15WayPionts", &GamePlay::Track15WayPionts}, {"Track16WayPionts", &GamePlay::Track16WayPionts},
    {"Track17WayPionts", &GamePlay::Track17WayPionts}, {"Track18WayPionts", &GamePlay::Track18WayPionts},
    {"Track19WayPionts", &GamePlay::Track19WayPionts}, {"Track20WayPionts", &GamePlay::Track20WayPionts},
    {"Track21WayPionts", &GamePlay::Track21WayPionts}, {"Track22WayPionts", &GamePlay::Track22WayPionts},
    {"Track23WayPionts", &GamePlay::Track23WayPionts}, {"Track24WayPionts", &GamePlay::Track24WayPionts},
}};

// Four rows in a block for each road track, 12 * 4 = 48; lap circuits have none. The order inside
// a block is the one trafficRoute computes. All rows have the same type, so two swapped rows still
// compile and hand out the wrong route.
constexpr std::array<Named<Ref<WaypointContainer>>, 48> kTrafficRoutes{{
    {"TrafficTrack1Waypoints1", &GamePlay::TrafficTrack1Waypoints1},
    {"TrafficTrack1Waypoints2", &GamePlay::TrafficTrack1Waypoints2},
    {"TrafficTrack1Waypoints1Opposite", &GamePlay::TrafficTrack1Waypoints1Opposite},
    {"TrafficTrack1Waypoints2Opposite", &GamePlay::TrafficTrack1Waypoints2Opposite},
    {"TrafficTrack2Waypoints1", &GamePlay::TrafficTrack2Waypoints1},
    {"TrafficTrack2Waypoints2", &GamePlay::TrafficTrack2Waypoints2},
    {"TrafficTrack2Waypoints1Opposite", &GamePlay::TrafficTrack2Waypoints1Opposite},
    {"TrafficTrack2Waypoints2Opposite", &GamePlay::TrafficTrack2Waypoints2Opposite},
    {"TrafficTrack3Waypoints1", &GamePlay::TrafficTrack3Waypoints1},
    {"TrafficTrack3Waypoints2", &GamePlay::TrafficTrack3Waypoints2},
    {"TrafficTrack3Waypoints1Opposite", &GamePlay::TrafficTrack3Waypoints1Opposite},
    {"TrafficTrack3Waypoints2Oppsosite", &GamePlay::TrafficTrack3Waypoints2Oppsosite},
    {"TrafficTrack4Waypoints1", &GamePlay::TrafficTrack4Waypoints1},
    {"TrafficTrack4Waypoints2", &GamePlay::TrafficTrack4Waypoints2},
    {"TrafficTrack4Waypoints1Opposite", &GamePlay::TrafficTrack4Waypoints1Opposite},
    {"TrafficTrack4Waypoints2Opposite", &GamePlay::TrafficTrack4Waypoints2Opposite},
    {"TrafficTrack5Waypoints1", &GamePlay::TrafficTrack5Waypoints1},
    {"TrafficTrack5Waypoints2", &GamePlay::TrafficTrack5Waypoints2},
    {"TrafficTrack5Waypoints1Opposite", &GamePlay::TrafficTrack5Waypoints1Opposite},
    {"TrafficTrack5Waypoints2Opposite", &GamePlay::TrafficTrack5Waypoints2Opposite},
    {"TrafficTrack6Waypoints1", &GamePlay::TrafficTrack6Waypoints1},
    {"TrafficTrack6Waypoints2", &GamePlay::TrafficTrack6Waypoints2},
    {"TrafficTrack6Waypoints1Opposite", &GamePlay::TrafficTrack6Waypoints1Opposite},
    {"TrafficTrack6Waypoints2Opposite", &GamePlay::TrafficTrack6Waypoints2Opposite},
    {"TrafficTrack7Waypoints1", &GamePlay::TrafficTrack7Waypoints1},
    {"TrafficTrack7Waypoints2", &GamePlay::TrafficTrack7Waypoints2},
    {"TrafficTrack7Waypoints1Opposite", &GamePlay::TrafficTrack7Waypoints1Opposite},
    {"TrafficTrack7Waypoints2Opposite", &GamePlay::TrafficTrack7Waypoints2Opposite},
    {"TrafficTrack8Waypoints1", &GamePlay::TrafficTrack8Waypoints1},
    {"TrafficTrack8Waypoints2", &GamePlay::TrafficTrack8Waypoints2},
    {"TrafficTrack8Waypoints1Opposite", &GamePlay::TrafficTrack8Waypoints1Opposite},
    {"TrafficTrack8Waypoints2Opposite", &GamePlay::TrafficTrack8Waypoints2Opposite},
    {"TrafficTrack9Waypoints1", &GamePlay::TrafficTrack9Waypoints1},
    {"TrafficTrack9Waypoints2", &GamePlay::TrafficTrack9Waypoints2},
    {"TrafficTrack9Waypoints1Opposite", &GamePlay::TrafficTrack9Waypoints1Opposite},
    {"TrafficTrack9Waypoints2Opposite", &GamePlay::TrafficTrack9Waypoints2Opposite},
    {"TrafficTrack10Waypoints1", &GamePlay::TrafficTrack10Waypoints1},
    {"TrafficTrack10Waypoints2", &GamePlay::TrafficTrack10Waypoints2},
    {"TrafficTrack10Waypoints1Opposite", &GamePlay::TrafficTrack10Waypoints1Opposite},
    {"TrafficTrack10Waypoints2Opposite", &GamePlay::TrafficTrack10Waypoints2Opposite},
    {"TrafficTrack11Waypoints1", &GamePlay::TrafficTrack11Waypoints1},
    {"TrafficTrack11Waypoints2", &GamePlay::TrafficTrack11Waypoints2},
    {"TrafficTrack11Waypoints1Opposite", &GamePlay::TrafficTrack11Waypoints1Opposite},
    {"TrafficTrack11Waypoints2Opposite", &GamePlay::TrafficTrack11Waypoints2Opposite},
    {"TrafficTrack12Waypoints1", &GamePlay::TrafficTrack12Waypoints1},
    {"TrafficTrack12Waypoints2", &GamePlay::TrafficTrack12Waypoints2},
    {"TrafficTrack12Waypoints1Opposite", &GamePlay::TrafficTrack12Waypoints1Opposite},
    {"TrafficTrack12Waypoints2Opposite", &GamePlay::TrafficTrack12Waypoints2Opposite},
}};

// Rows 0 to 23 hold tracks 1 to 12 in pairs, the normal grid before the opposite one. Rows 24 to
// 35 hold tracks 13 to 24 with a single grid each. directedIndex relies on this layout.
constexpr std::array<Named<GamePlay::StartGrid>, 36> kStartGrids{{
    {"Track1spawnpoints", &GamePlay::Track1spawnpoints},
    {"Track1spawnpointsOpposite", &GamePlay::Track1spawnpointsOpposite},
    {"Track2spawnpoints", &GamePlay::Track2spawnpoints},
    {"Track2spawnpointsOpposite", &GamePlay::Track2spawnpointsOpposite},
    {"Track3spawnpoints", &GamePlay::Track3spawnpoints},
    {"Track3spawnpointsOpposite", &GamePlay::Track3spawnpointsOpposite},
    {"Track4spawnpoints", &GamePlay::Track4spawnpoints},
    {"Track4spawnpointsOpposite", &GamePlay::Track4spawnpointsOpposite},
    {"Track5spawnpoints", &GamePlay::Track5spawnpoints},
    {"Track5spawnpointsOpposite", &GamePlay::Track5spawnpointsOpposite},
    {"Track6spawnpoints", &GamePlay::Track6spawnpoints},
    {"Track6spawnpointsOpposite", &GamePlay::Track6spawnpointsOpposite},
    {"Track7spawnpoints", &GamePlay::Track7spawnpoints},
    {"Track7spawnpointsOpposite", &GamePlay::Track7spawnpointsOpposite},
    {"Track8spawnpoints", &GamePlay::Track8spawnpoints},
    {"Track8spawnpointsOpposite", &GamePlay::Track8spawnpointsOpposite},
    {"Track9spawnpoints", &GamePlay::Track9spawnpoints},
    {"Track9spawnpointsOpposite", &GamePlay::Track9spawnpointsOpposite},
    {"Track10spawnpoints", &GamePlay::Track10spawnpoints},
    {"Track10spawnpointsOpposite", &GamePlay::Track10spawnpointsOpposite},
    {"Track11spawnpoints", &GamePlay::Track11spawnpoints},
    {"Track11spawnpointsOpposite", &GamePlay::Track11spawnpointsOpposite},
    {"Track12spawnpoints", &GamePlay::Track12spawnpoints},
    {"Track12spawnpointsOpposite", &GamePlay::Track12spawnpointsOpposite},
    {"Track13spawnpoints", &GamePlay::Track13spawnpoints},
    {"Track14spawnpoints", &GamePlay::Track14spawnpoints},
    {"Track15spawnpoints", &GamePlay::Track15spawnpoints},
    {"Track16spawnpoints", &GamePlay::Track16spawnpoints},
    {"Track17spawnpoints", &GamePlay::Track17spawnpoints},
    {"Track18spawnpoints", &GamePlay::Track18spawnpoints},
    {"Track19spawnpoints", &GamePlay::Track19spawnpoints},
    {"Track20spawnpoints", &GamePlay::Track20spawnpoints},
    {"Track21spawnpoints", &GamePlay::Track21spawnpoints},
    {"Track22spawnpoints", &GamePlay::Track22spawnpoints},
    {"Track23spawnpoints", &GamePlay::Track23spawnpoints},
    {"Track24spawnpoints", &GamePlay::Track24spawnpoints},
}};

// Keeps the row order of kStartGrids, because both tables are read through directedIndex. A row
// moved in only one of them would pair a track's grid with another track's scenery.
constexpr std::array<Named<Ref<GameObject>>, 36> kTrackObjects{{
    {"Track1Objects", &GamePlay::Track1Objects},
    {"Track1OppositeObjects", &GamePlay::Track1OppositeObjects},
    {"Track2Objects", &GamePlay::Track2Objects},
    {"Track2ObjectsOpposite", &GamePlay::Track2ObjectsOpposite},
    {"Track3Objects", &GamePlay::Track3Objects},
    {"Track3ObjectsOppposite", &GamePlay::Track3ObjectsOppposite},
    {"Track4Objects", &GamePlay::Track4Objects},
    {"Track4ObjectsOpposite", &GamePlay::Track4ObjectsOpposite},
    {"Track5Objects", &GamePlay::Track5Objects},
    {"Track5ObjectsOpposite", &GamePlay::Track5ObjectsOpposite},
    {"Track6Objects", &GamePlay::Track6Objects},
    {"Track6ObjectsOpposite", &GamePlay::Track6ObjectsOpposite},
    {"Track7Objects", &GamePlay::Track7Objects},
    {"Track7ObjectsOpposite", &GamePlay::Track7ObjectsOpposite},
    {"Track8Objects", &GamePlay::Track8Objects},
    {"Track8ObjectsOpposite", &GamePlay::Track8ObjectsOpposite},
    {"Track9Objects", &GamePlay::Track9Objects},
    {"Track9ObjectsOpposite", &GamePlay::Track9ObjectsOpposite},
    {"Track10Objects", &GamePlay::Track10Objects},
    {"Track10ObjectsOpposite", &GamePlay::Track10ObjectsOpposite},
    {"Track11Objects", &GamePlay::Track11Objects},
    {"Track11ObjectsOpposite", &GamePlay::Track11ObjectsOpposite},
    {"Track12Objects", &GamePlay::Track12Objects},
    {"Track12ObjectsOpposite", &GamePlay::Track12ObjectsOpposite},
    {"Track13Objects", &GamePlay::Track13Objects},
    {"Track14Objects", &GamePlay::Track14Objects},
    {"Track15Objects", &GamePlay::Track15Objects},
    {"Track16Objects", &GamePlay::Track16Objects},
    {"Track17Objects", &GamePlay::Track17Objects},
    {"Track18Objects", &GamePlay::Track18Objects},
    {"Track19Objects", &GamePlay::Track19Objects},
    {"Track20Objects", &GamePlay::Track20Objects},
    {"Track21Objects", &GamePlay::Track21Objects},
    {"Track22Objects", &GamePlay::Track22Objects},
    {"Track23Objects", &GamePlay::Track23Objects},
    {"Track24Objects", &GamePlay::Track24Objects},
}};

// Numbered from 1 although the points belong to the lap circuits: Track1RallyPoints serves track
// 13 and Track12RallyPoints serves track 24. rallyPoints takes off the offset.
constexpr std::array<Named<GamePlay::StartGrid>, 12> kRallyPoints{{
    {"Track1RallyPoints", &GamePlay::Track1RallyPoints},
    {"Track2RallyPoints", &GamePlay::Track2RallyPoints},
    {"Track3RallyPoints", &GamePlay::Track3RallyPoints},
    {"Track4RallyPoints", &GamePlay::Track4RallyPoints},
    {"Track5RallyPoints", &GamePlay::Track5RallyPoints},
    {"Track6RallyPoints", &GamePlay::Track6RallyPoints},
    {"Track7RallyPoints", &GamePlay::Track7RallyPoints},
    {"Track8RallyPoints", &GamePlay::Track8RallyPoints},
    {"Track9RallyPoints", &GamePlay::Track9RallyPoints},
    {"Track10RallyPoints", &GamePlay::Track10RallyPoints},
    {"Track11RallyPoints", &GamePlay::Track11RallyPoints},
    {"Track12RallyPoints", &GamePlay::Track12RallyPoints},
}};

// Road tracks have a normal and an opposite grid and scenery, lap circuits one of each: the
// entry of track n and direction in the two tables above.
std::size_t directedIndex(int track, bool opposite) {
    // Track 3 in the opposite direction gives (3 - 1) * 2 + 1 = 5, which is
    // Track3spawnpointsOpposite in kStartGrids.
    if (isRoadTrack(track))
        return static_cast<std::size_t>((track - 1) * 2 + (opposite ? 1 : 0));
    // Circuits follow the 24 road rows, one row each: track 13 gives 24 + 0 = 24 and track 24
    // gives 24 + 11 = 35, the last row. The direction is not looked at here and a bad track number
    // is not caught, so callers must rule out both beforehand.
    return static_cast<std::size_t>(kRoadTracks * 2 + (track - kRoadTracks - 1));
}

// M and N are deduced from the table passed in, so the same loop serves tables of different field
// types and lengths.
template <class M, std::size_t N>
void describeAll(TypeBuilder<GamePlay>& t, const std::array<Named<M>, N>& table) {
    // Fields reach the builder in row order, each with its own member pointer, so no GamePlay
    // object is read or changed.
    for (const Named<M>& entry : table)
        t.field(entry.name, entry.member);
}

}  // namespace

// Registers 24 + 48 + 36 = 108 fields. The same tables feed the lookups by number, so a field
// added to one of them becomes both described and reachable, provided the index arithmetic still
// fits.
void GamePlay::describeRouteFields(TypeBuilder<GamePlay>& t) {
    describeAll(t, kOpponentRoutes);
    describeAll(t, kTrafficRoutes);
    describeAll(t, kStartGrids);
}

// The scenery fields are registered apart from the routes and grids, so a full description needs
// this call as well as describeRouteFields and describeRallyPoints.
void GamePlay::describeTrackObjects(TypeBuilder<GamePlay>& t) {
    describeAll(t, kTrackObjects);
}

// Adds the 12 rally fields, which have the same type as the start grids but a table and numbering
// of their own.
void GamePlay::describeRallyPoints(TypeBuilder<GamePlay>& t) {
    describeAll(t, kRallyPoints);
}

// The result points into this GamePlay: it is good only while the object lives, and writing
// through it changes the field itself. A number that is neither a road track nor a lap circuit
// gives null.
GamePlay::Routes* GamePlay::opponentRoutes(int track) {
    // Has to come before the subtraction: track 0 would become -1, a huge index once cast to
    // size_t, and operator[] of std::array is not required to check its range.
    if (!isRoadTrack(track) && !isLapCircuit(track))
        return nullptr;
    // The subscript and the dot bind tighter than ->*, so the row's member pointer is fetched
    // first and then applied to this object. The parentheses let & take the address of the field
    // that results.
    return &(this->*kOpponentRoutes[static_cast<std::size_t>(track - 1)].member);
}

// Gives the address of the reference field, not of the container it refers to. A non-null result
// therefore says that such a route field exists, not that it has been filled.
Ref<WaypointContainer>* GamePlay::trafficRoute(int track, int route, bool opposite) {
    // Lap circuits are refused because the table has no rows for them. A route outside 1 and 2
    // would land on a neighbouring row: route 3 in the normal direction would read route 1
    // opposite.
    if (!isRoadTrack(track) || (route != 1 && route != 2))
        return nullptr;
    // Per track: route 1, route 2, route 1 opposite, route 2 opposite.
    const auto index = static_cast<std::size_t>((track - 1) * 4 + (opposite ? 2 : 0) + (route - 1));
    // Track 3, route 2, opposite gives 8 + 2 + 1 = 11, the row of
    // TrafficTrack3Waypoints2Oppsosite. The same choice on track 12 gives 44 + 3 = 47, the last
    // row.
    return &(this->*kTrafficRoutes[index].member);
}

// Road tracks answer for both directions, lap circuits for the normal one only. Callers must be
// ready for null.
GamePlay::StartGrid* GamePlay::startGrid(int track, bool opposite) {
    // directedIndex ignores the direction on a lap circuit, so without this test a request for the
    // opposite grid would quietly return the normal one.
    if (!isRoadTrack(track) && !(isLapCircuit(track) && !opposite))
        return nullptr;
    // Track 2 normal reads row 2, Track2spawnpoints.
    return &(this->*kStartGrids[directedIndex(track, opposite)].member);
}

// Refuses the same requests as startGrid and uses the same row number, so for a given track and
// direction either both return a field or neither does.
Ref<GameObject>* GamePlay::trackObjects(int track, bool opposite) {
    // Keep this condition equal to the one in startGrid, or a race could get a grid without
    // scenery.
    if (!isRoadTrack(track) && !(isLapCircuit(track) && !opposite))
        return nullptr;
    // Track 13 normal reads row 24, Track13Objects.
    return &(this->*kTrackObjects[directedIndex(track, opposite)].member);
}

// Takes the track number counted over all 24 tracks, not a circuit number from 1 to 12. Road
// tracks give null.
GamePlay::StartGrid* GamePlay::rallyPoints(int circuit) {
    if (!isLapCircuit(circuit))
        return nullptr;
    // Track 13 gives 13 - 12 - 1 = 0 and track 24 gives 11, the last row.
    return &(this->*kRallyPoints[static_cast<std::size_t>(circuit - kRoadTracks - 1)].member);
}

}  // namespace tv
