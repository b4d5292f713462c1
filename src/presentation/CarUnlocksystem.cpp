/*
 * Exposes two private counters as named readings through their const getters.
 */
#include "presentation/CarUnlocksystem.hpp"

namespace tv {

void CarUnlocksystem::describe(TypeBuilder<CarUnlocksystem>& t) {
    t.reading("i", &CarUnlocksystem::counter).reading("currentVehicle", &CarUnlocksystem::vehicle);
}

}  // namespace tv
