/*
 * Turns the garage's JSON into cars and paints, keeps them per engine and makes car templates from
 * them. The reading helpers return an empty string on success or the reason for refusal, and the
 * first reason ends the reading. The lineup and its body materials share one GarageRecord, so
 * useGarageLineup belongs before the first request for paints or prefabs: a later call forgets the
 * materials made so far, and cars built earlier no longer share theirs with new ones.
 */
#include "content/garage_lineup.hpp"

#include <cmath>

#include "content/asset_file.hpp"
#include "content/car_look.hpp"
#include "content/car_models.hpp"
#include "platform/core/engine.hpp"

namespace tv {
namespace {

using nlohmann::json;

// Far above any lineup we ship.
constexpr std::size_t kMaxCars = 64;
constexpr std::size_t kMaxPaints = 32;
// Text limits count bytes, not letters, so a letter that takes two bytes in UTF-8 uses up two of
// the 24.
constexpr std::size_t kMaxTitle = 24;
constexpr std::size_t kMaxBlurb = 60;
constexpr int kMaxPrice = 100000000;

// Missing, non-text and empty values get the same message. An overlong text has already been
// copied into `into` when it is refused, which does no harm because the caller drops the whole
// lineup.
std::string textField(const json& car, const char* key, std::size_t longest, std::string& into) {
    const auto it = car.find(key);
    if (it == car.end() || !it->is_string() || it->get<std::string>().empty())
        return std::string("\"") + key + "\" must be a text";
    into = it->get<std::string>();
    if (into.size() > longest)
        return std::string("\"") + key + "\" is longer than " + std::to_string(longest) + " bytes";
    return {};
}

// `number` is the zero-based place in the list, so a message about "car 0" means the first entry,
// in line with the car numbers used elsewhere.
std::string readCar(const json& entry, std::size_t number, GarageCar& car) {
    const std::string where = "car " + std::to_string(number) + ": ";
    if (!entry.is_object())
        return where + "must be an object";
    const auto model = entry.find("model");
    if (model == entry.end() || !model->is_string())
        return where + "\"model\" must be a text";
    car.model = findCarModel(model->get<std::string>());
    if (!car.model)
        return where + "there is no make called \"" + model->get<std::string>() + "\"";
    // Both fields are read before the loop looks at either result; list order makes a bad title
    // the one reported when the blurb is bad too.
    for (const std::string& problem :
         {textField(entry, "title", kMaxTitle, car.title), textField(entry, "blurb", kMaxBlurb, car.blurb)})
        if (!problem.empty())
            return where + problem;
    const auto price = entry.find("price");
    // The range is checked as long long, so a price such as 3000000000 is refused here instead of
    // being cut down by the cast to int below.
    if (price == entry.end() || !price->is_number_integer() || price->get<long long>() < 0 ||
        price->get<long long>() > kMaxPrice)
        return where + "\"price\" must be a whole number of coins from 0 to " + std::to_string(kMaxPrice);
    car.price = static_cast<int>(price->get<long long>());
    return {};
}

std::string readPaint(const json& entry, Color& paint) {
    if (!entry.is_array() || entry.size() != 4)
        return "each paint must be four numbers";
    for (std::size_t i = 0; i < 4; ++i) {
        if (!entry[i].is_number() || !std::isfinite(entry[i].get<double>()) || entry[i].get<double>() < 0 ||
            entry[i].get<double>() > 1)
            return "each paint must be four numbers from 0 to 1";
        paint[static_cast<int>(i)] = entry[i].get<float>();
    }
    return {};
}

// Fills `lineup` as it goes, so after a failure it may hold the cars read before the bad entry;
// the caller must replace it.
std::string readLineup(const json& root, GarageLineup& lineup) {
    if (!root.is_object())
        return "the file must hold a JSON object";
    const auto cars = root.find("cars");
    if (cars == root.end() || !cars->is_array() || cars->empty() || cars->size() > kMaxCars)
        return "\"cars\" must be a list of 1 to " + std::to_string(kMaxCars) + " cars";
    for (std::size_t i = 0; i < cars->size(); ++i) {
        GarageCar car;
        if (std::string problem = readCar((*cars)[i], i, car); !problem.empty())
            return problem;
        lineup.cars.push_back(std::move(car));
    }
    const auto paints = root.find("paints");
    if (paints == root.end() || !paints->is_array() || paints->empty() || paints->size() > kMaxPaints)
        return "\"paints\" must be a list of 1 to " + std::to_string(kMaxPaints) + " colours";
    for (const json& entry : *paints) {
        Color paint;
        if (std::string problem = readPaint(entry, paint); !problem.empty())
            return problem;
        lineup.paints.push_back(paint);
    }
    return {};
}

/// The engine's record of the garage: the lineup and the body materials made so far.
struct GarageRecord {
    // Tells a record nobody has filled from one holding a lineup, so the fallback is built at most
    // once and never overwrites a lineup that was set.
    bool set = false;
    GarageLineup lineup;
    std::vector<MaterialPtr> paints;
};

GarageRecord& record(Engine& engine) {
    GarageRecord& r = engine.statics<GarageRecord>();
    if (!r.set) {
        r.lineup = fallbackGarageLineup();
        r.set = true;
    }
    return r;
}

}  // namespace

GarageLineupLoad parseGarageLineup(std::string_view text) {
    GarageLineupLoad load;
    std::string problem;
    if (const std::optional<json> root = parseAssetJson(text, problem))
        problem = readLineup(*root, load.lineup);
    // Covers both a text that does not parse and a lineup that breaks a rule; replacing the whole
    // lineup keeps half-read cars from reaching the garage.
    if (!problem.empty()) {
        load.lineup = fallbackGarageLineup();
        load.problems.push_back(problem);
    }
    return load;
}

GarageLineupLoad loadGarageLineup(const std::filesystem::path& file) {
    return loadAssetFile<GarageLineupLoad>(file, parseGarageLineup, fallbackGarageLineup,
                                           "the garage offers every make");
}

GarageLineup fallbackGarageLineup() {
    GarageLineup lineup;
    for (const CarSpec& model : carModels()) {
        if (model.name == "Truck")
            continue;
        // Counts the cars added so far rather than the models visited, so skipping the truck
        // leaves no gap in car numbers or prices.
        const int number = static_cast<int>(lineup.cars.size());
        // Numbers 0 to 2 cost nothing, number 3 costs 5000 * (3 - 2) = 5000 and number 4 costs
        // 10000.
        const int price = number < 3 ? 0 : 5000 * (number - 2);
        lineup.cars.push_back({&model, model.name, "", price});
        lineup.paints.push_back(model.paint);
    }
    return lineup;
}

const GarageLineup& garageLineup(Engine& engine) {
    return record(engine).lineup;
}

void useGarageLineup(Engine& engine, GarageLineup lineup) {
    // Takes the raw record instead of calling record(), which would first build a fallback only to
    // have it overwritten.
    GarageRecord& r = engine.statics<GarageRecord>();
    r.lineup = std::move(lineup);
    // The materials are indexed by car number, so those of the old lineup would put the wrong
    // make's colour on the new cars.
    r.paints.clear();
    r.set = true;
}

MaterialPtr garageBodyPaint(Engine& engine, int car) {
    GarageRecord& r = record(engine);
    if (car < 0 || static_cast<std::size_t>(car) >= r.lineup.cars.size())
        return nullptr;
    // Gives each car a slot, null until its paint is first asked for. Once the size matches this
    // changes nothing, and it must come before the reference below, which a reallocation would
    // leave dangling.
    r.paints.resize(r.lineup.cars.size());
    MaterialPtr& paint = r.paints[static_cast<std::size_t>(car)];
    if (!paint) {
        const CarSpec& model = *r.lineup.cars[static_cast<std::size_t>(car)].model;
        paint = std::make_shared<Material>(model.name + " paint");
        paint->color = model.paint;
    }
    return paint;
}

namespace {

// One template per garage car, each wearing its car's paint.
template <class Make>
std::vector<Prefab> garagePrefabs(Engine& engine, Make make) {
    // Index i in the result is car number i, which is how callers pick a template. Both prefab
    // lists go through garageBodyPaint and therefore get the same material per car.
    std::vector<Prefab> prefabs;
    const GarageLineup& lineup = garageLineup(engine);
    for (std::size_t i = 0; i < lineup.cars.size(); ++i)
        prefabs.push_back(make(*lineup.cars[i].model, garageBodyPaint(engine, static_cast<int>(i))));
    return prefabs;
}

}  // namespace

std::vector<Prefab> garageShowroomPrefabs(Engine& engine) {
    return garagePrefabs(
        engine, [](const CarSpec& model, MaterialPtr paint) { return showroomCarPrefab(model, paint); });
}

std::vector<Prefab> garageDrivingPrefabs(Engine& engine) {
    return garagePrefabs(
        engine, [](const CarSpec& model, MaterialPtr paint) { return dressedCarPrefab(model, paint); });
}

}  // namespace tv
