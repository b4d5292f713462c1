/*
 * Checks that a remembered lookup of the player's car is renewed when the scene changes under it.
 * One link is kept through a whole test and asked again after each change, so an outdated answer
 * would show up as the wrong car.
 */
#include "platform/vehicle/player_car_link.hpp"

#include "vehicle_fixture.hpp"

namespace tv::testing {
namespace {

class PlayerCarLinkTest : public VehicleTest {};

// The link answers as playerCar() would after every change that could alter the answer, without
// a lookup on the frames in between.
TEST_F(PlayerCarLinkTest, FollowsThePlayersCarThroughEveryChangeOfTheScene) {
    PlayerCarLink link;
    EXPECT_EQ(link.get(engine.scene()), nullptr);
    VehicleController& first = spawn(*findCarTemplate("Sedan"), {0, 0.6f, 0}, 0, "Car1");
    EXPECT_EQ(link.get(engine.scene()), &first) << "a new car appears";
    VehicleController& second = spawn(*findCarTemplate("Hatch"), {10, 0.6f, 0}, 0, "Car2");
    // Neither car is named Player yet, so the one spawned first wins.
    EXPECT_EQ(link.get(engine.scene()), &first) << "the first car the player drives";

    second.gameObject().setName("Player");
    EXPECT_EQ(link.get(engine.scene()), &second) << "renamed to the player's car";
    second.gameObject().setActive(false);
    EXPECT_EQ(link.get(engine.scene()), &first) << "switched off";
    second.gameObject().setActive(true);
    EXPECT_EQ(link.get(engine.scene()), &second) << "switched on again";

    // Without the name, the order of spawning would favour the first car again; only its computer
    // driver makes the second one the answer.
    second.gameObject().setName("Car2");
    first.setComputerInput({});
    EXPECT_EQ(link.get(engine.scene()), &second) << "the first car went to a computer driver";
    second.gameObject().destroy();
    engine.runFrame(kStep);
    EXPECT_EQ(link.get(engine.scene()), nullptr) << "destroyed, and no other car the player drives";
    EXPECT_EQ(link.get(engine.scene()), playerCar(engine.scene()));
}

TEST_F(PlayerCarLinkTest, AnswersForTheSceneItIsAskedAbout) {
    PlayerCarLink link;
    VehicleController& car = spawn(*findCarTemplate("Sedan"));
    EXPECT_EQ(link.get(engine.scene()), &car);
    // The same link is now asked about a new scene, which lacks the car it last returned.
    engine.loadSceneNow("Empty", [](Scene&) {});
    EXPECT_EQ(link.get(engine.scene()), nullptr);
}

}  // namespace
}  // namespace tv::testing
