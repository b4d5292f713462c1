/*
 * Loads the traffic levels from the program's own assets folder and, for an engine, logs each
 * problem before moving the table into it.
 */
#include "app/shipped_levels.hpp"

#include "app/data_dir.hpp"
#include "platform/core/engine.hpp"

namespace tv {

TrafficLevelsLoad loadShippedTrafficLevels() {
    return loadTrafficLevels(assetsDir() / "traffic_levels.json");
}

void useShippedTrafficLevels(Engine& engine) {
    TrafficLevelsLoad load = loadShippedTrafficLevels();
    for (const std::string& problem : load.problems)
        engine.log().warning(problem);
    useTrafficLevels(engine, std::move(load.table));
}

}  // namespace tv
