#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/material.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/color.hpp"

namespace tv {

class Engine;
struct CarSpec;

/// One car of the garage: its make, what the garage calls it, and its price in coins.
struct GarageCar {
    const CarSpec* model = nullptr;  ///< one of carModels()
    std::string title;               ///< the name shown, e.g. "Vela"
    std::string blurb;               ///< one line about how it drives
    int price = 0;                   ///< coins, >= 0; cars 0 to 2 are free whatever it says
};

/// The garage's cars in car-number order (the number "SelectedVehicle" stores, and the index into
/// a level's car list) and the paints the chooser offers.
struct GarageLineup {
    std::vector<GarageCar> cars;
    std::vector<Color> paints;
};

/// A lineup as read, with one line per reason the file could not be used.
struct GarageLineupLoad {
    GarageLineup lineup;
    std::vector<std::string> problems;
};

/// Reads the JSON text of assets/garage.json (comments allowed). A text that is not a lineup (a
/// make we do not build, a negative price, a paint outside 0..1, no cars) is refused as a whole:
/// the lineup is then the fallback and `problems` says why.
GarageLineupLoad parseGarageLineup(std::string_view text);
/// The same from a file; a missing or unreadable file is a problem like any other.
GarageLineupLoad loadGarageLineup(const std::filesystem::path& file);
/// What the garage offers without its file: every make but the lorry, in model order, the first
/// three free and the rest at rising prices, painted in their own colours.
GarageLineup fallbackGarageLineup();

/// The garage of this engine's game, kept in the engine's record for the whole run: what
/// useGarageLineup set, else the fallback.
const GarageLineup& garageLineup(Engine& engine);
/// Sets the garage for this engine (at start-up, before the first scene).
void useGarageLineup(Engine& engine, GarageLineup lineup);
/// The body material of car `car`, shared by the garage's model and the car a level spawns, so
/// that paint chosen in the garage stays for the run; made in the make's own colour on first use.
/// nullptr for a number outside the garage.
MaterialPtr garageBodyPaint(Engine& engine, int car);
/// The garage's cars as the garage shows them (on their stand, nothing that drives), by car number.
std::vector<Prefab> garageShowroomPrefabs(Engine& engine);
/// The garage's cars as a level drives them, by car number, painted as in the garage.
std::vector<Prefab> garageDrivingPrefabs(Engine& engine);

}  // namespace tv
