/*
 * Reads the game's shipped JSON files from an assets folder. Each loader hands back its data
 * together with a list of problems, so a damaged file ends as a warning in the log and fallback
 * data in the engine. The link settings stay outside that pass: they go back to the caller,
 * problems included, and the engine is not touched.
 */
#include "app/shipped_data.hpp"

#include "content/garage_lineup.hpp"
#include "content/menu_texts.hpp"
#include "content/traffic_levels.hpp"
#include "platform/core/engine.hpp"
#include "scenes/circuit_track_table.hpp"

namespace tv {

LinkSettingsLoad shippedLinkSettings(const std::filesystem::path& assets) {
    return loadLinkSettingsFile(assets / "settings.json", LinkSettings{}, /*required=*/true,
                                "no links (the share and link buttons do nothing)");
}

TrafficLevelsLoad shippedTrafficLevels(const std::filesystem::path& assets) {
    return loadTrafficLevels(assets / "traffic_levels.json");
}

void loadShippedContent(Engine& engine, const std::filesystem::path& assets) {
    GarageLineupLoad garage = loadGarageLineup(assets / "garage.json");
    MenuTextsLoad texts = loadMenuTexts(assets / "menu.json");
    TrafficLevelsLoad levels = shippedTrafficLevels(assets);
    // The circuit race's tracks: one that cannot be used races as a plain track of its own.
    TrackTableLoad tracks = loadTrackTable(assets / "circuit_tracks.json");
    // The list holds pointers into the four results above, so no problem text is copied; the
    // warnings come out in the order garage, menu, levels, tracks.
    for (const std::vector<std::string>* problems :
         {&garage.problems, &texts.problems, &levels.problems, &tracks.problems})
        for (const std::string& problem : *problems)
            engine.log().warning(problem);
    // From here each result gives up its data and must not be read again.
    useGarageLineup(engine, std::move(garage.lineup));
    useMenuTexts(engine, std::move(texts.texts));
    useTrafficLevels(engine, std::move(levels.table));
    useCircuitTrackTable(engine, std::move(tracks.table));
}

}  // namespace tv
