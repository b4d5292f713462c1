/*
 * Checks the garage's data and the cars made from it. The first tests read the shipped garage and
 * menu files from the source tree, then feed damaged text to the same parsers and expect one
 * reported problem plus built-in fallback content. The last test spawns the showroom and driving
 * versions of one car side by side and compares their physics parts and body paint, relying on
 * both prefab lists and the lineup sharing one index.
 */
#include "content/garage_lineup.hpp"

#include <gtest/gtest.h>

#include "content/car_models.hpp"
#include "content/menu_texts.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "support/game_fixture.hpp"

namespace tv::testing {
namespace {

// Built from the source directory, so the tests find the files whatever directory they run in.
const std::filesystem::path kAssets = std::filesystem::path(TV_SOURCE_DIR) / "assets";

TEST(GarageLineup, TheShippedGarageHasEightOrMoreDistinctCarsWithTheFirstThreeFree) {
    const GarageLineupLoad load = loadGarageLineup(kAssets / "garage.json");
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    ASSERT_TRUE(load.problems.empty()) << load.problems.front();
    const std::vector<GarageCar>& cars = load.lineup.cars;
    ASSERT_GE(cars.size(), 8u);
    std::set<std::string> makes, titles;
    for (std::size_t i = 0; i < cars.size(); ++i) {
        SCOPED_TRACE(cars[i].title);
        makes.insert(cars[i].model->name);
        titles.insert(cars[i].title);
        // The first three prices are exactly 0, so the fourth car has to cost more than 0 and
        // prices rise strictly from there.
        if (i < 3)
            EXPECT_EQ(cars[i].price, 0);
        else
            EXPECT_GT(cars[i].price, cars[i - 1].price) << "each car costs more than the one before";
    }
    // A set drops duplicates, so equal sizes mean that no model name occurs twice.
    EXPECT_EQ(makes.size(), cars.size()) << "every car a make of its own";
    EXPECT_EQ(titles.size(), cars.size());
    EXPECT_GE(load.lineup.paints.size(), 6u);
}

TEST(GarageLineup, ADamagedFileIsRefusedAsAWholeAndTheFallbackOffersEveryMake) {
    // Each text breaks one thing, and the problem reported has to contain the word beside it. The
    // values cover an unknown model, a negative and a fractional price, an empty title, a colour
    // component of 2 and a missing paint list.
    const struct {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"{ not json", "JSON"},
        {R"({"cars": [], "paints": [[1,0,0,1]]})", "cars"},
        {R"({"cars": [{"model": "Hovercraft", "title": "X", "blurb": "x", "price": 0}], "paints": [[1,0,0,1]]})",
         "Hovercraft"},
        {R"({"cars": [{"model": "Hatch", "title": "X", "blurb": "x", "price": -5}], "paints": [[1,0,0,1]]})",
         "price"},
        {R"({"cars": [{"model": "Hatch", "title": "X", "blurb": "x", "price": 2.5}], "paints": [[1,0,0,1]]})",
         "price"},
        {R"({"cars": [{"model": "Hatch", "title": "", "blurb": "x", "price": 0}], "paints": [[1,0,0,1]]})",
         "title"},
        {R"({"cars": [{"model": "Hatch", "title": "X", "blurb": "x", "price": 0}], "paints": [[1,0,2,1]]})",
         "paint"},
        {R"({"cars": [{"model": "Hatch", "title": "X", "blurb": "x", "price": 0}]})", "paints"},
        {"[1, 2]", "object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const GarageLineupLoad load = parseGarageLineup(c.text);
        ASSERT_EQ(load.problems.size(), 1u);
        EXPECT_NE(load.problems[0].find(c.mentions), std::string::npos) << load.problems[0];
        // One bad entry discards the whole file: the lineup has as many cars as the fallback, not
        // the one or none that the text lists.
        EXPECT_EQ(load.lineup.cars.size(), fallbackGarageLineup().cars.size());
    }
    const GarageLineup fallback = fallbackGarageLineup();
    EXPECT_GE(fallback.cars.size(), 8u);
    EXPECT_EQ(fallback.cars[0].price + fallback.cars[1].price + fallback.cars[2].price, 0);
    // A file that can't be opened is also reported as a single problem, and its message names the
    // file.
    const GarageLineupLoad missing = loadGarageLineup(kAssets / "no-such-garage.json");
    ASSERT_EQ(missing.problems.size(), 1u);
    EXPECT_NE(missing.problems[0].find("no-such-garage.json"), std::string::npos);
}

TEST(MenuTexts, TheShippedTextsNameEveryModeAndADamagedFileFallsBackToPlainNames) {
    const MenuTextsLoad shipped = loadMenuTexts(kAssets / "menu.json");
    ASSERT_TRUE(shipped.problems.empty()) << shipped.problems.front();
    for (const ModeTexts& mode : shipped.texts.modes) {
        EXPECT_FALSE(mode.title.empty());
        EXPECT_FALSE(mode.info.empty());
    }
    // Starts at 1 because the first mode is not required to have a locked text.
    for (std::size_t i = 1; i < shipped.texts.modes.size(); ++i)
        EXPECT_FALSE(shipped.texts.modes[i].locked.empty()) << "a closed mode says what opens it";
    EXPECT_FALSE(shipped.texts.tips.empty());

    // An empty mode list, four modes without any fields, and a title that is a number in the last
    // mode only.
    for (const char* bad : {R"({"modes": []})", R"({"modes": [{}, {}, {}, {}]})",
                            R"({"modes": [{"title": "a"}, {"title": "b"}, {"title": "c"}, {"title": 4}]})"}) {
        SCOPED_TRACE(bad);
        const MenuTextsLoad load = parseMenuTexts(bad);
        EXPECT_EQ(load.problems.size(), 1u);
        // In the third text the first mode is valid with the title "a", yet the fallback title is
        // expected, so good entries of a damaged file are not kept.
        EXPECT_EQ(load.texts.modes[0].title, "One-way");
    }
}

using GarageCars = GameTest;

TEST_F(GarageCars, TheStandsModelNeitherDrivesNorCollidesAndWearsThePaintTheLevelsCarWears) {
    const std::vector<Prefab> showroom = garageShowroomPrefabs(engine);
    const std::vector<Prefab> driving = garageDrivingPrefabs(engine);
    // Index 4 is used in both lists below, so they have to match in length.
    ASSERT_EQ(showroom.size(), driving.size());
    GameObject *model = nullptr, *car = nullptr;
    load("Garage", [&](Scene& s) {
        model = s.instantiate(showroom[4], {0, 0, 0}, {1, 0, 0, 0});
        car = s.instantiate(driving[4], {10, 1, 0}, {1, 0, 0, 0});
    });
    std::vector<Collider*> colliders;
    model->getComponentsInChildren(colliders, true);
    EXPECT_TRUE(colliders.empty());
    EXPECT_EQ(model->getComponent<Rigidbody>(), nullptr);
    EXPECT_NE(car->getComponent<Rigidbody>(), nullptr);

    auto bodyPaint = [](GameObject& root) {
        std::vector<MeshRenderer*> renderers;
        root.getComponentsInChildren(renderers, true);
        // Picks the body by object name, since a car may have other renderers; without a body the
        // result is null and the check below stops the test.
        for (MeshRenderer* r : renderers)
            if (r->gameObject().name() == "BodyMesh")
                return r->sharedMaterial();
        return MaterialPtr();
    };
    // Two null materials would compare equal, so this has to come before the comparison.
    ASSERT_NE(bodyPaint(*model), nullptr);
    EXPECT_EQ(bodyPaint(*model), bodyPaint(*car)) << "one material for the garage and the road";
    EXPECT_EQ(bodyPaint(*model), garageBodyPaint(engine, 4));
    EXPECT_EQ(garageBodyPaint(engine, 4)->color, garageLineup(engine).cars[4].model->paint);
    // The indexes just outside the valid range, -1 and the list's size, give null instead of a
    // material.
    EXPECT_EQ(garageBodyPaint(engine, -1), nullptr);
    EXPECT_EQ(garageBodyPaint(engine, static_cast<int>(showroom.size())), nullptr);
}

}  // namespace
}  // namespace tv::testing
