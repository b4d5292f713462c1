/*
 * Drives cars through the checkpoints, finish zones and markers of a loaded race and checks the
 * lap state, the finishing order, the result panels and the rank labels. On a lap circuit the
 * checkpoints count in order and the fifth pass of checkpoint 0 is the finish; on a road track the
 * destination zone is. An opponent that reaches the destination first loses the race for the
 * player at once, while on a lap circuit the loss shows when the player finishes too. A result
 * once shown stands.
 */
#include "race_fixture.hpp"

namespace tv::testing {
namespace {

class LapTest : public RaceTest {
  protected:
    // Track 16 forwards against two opponents, so three cars race. Its checkpoints are in
    // Track4RallyPoints because the lap circuits begin at 13 and 16 is the fourth.
    void SetUp() override { loadRace(16, 0, 2); }
    RallyController& laps(GameObject& car) { return *car.getComponent<RallyController>(); }
    GameObject& checkpoint(int c) { return *race().Track4RallyPoints[static_cast<std::size_t>(c)]; }
    void take(GameObject& car, std::initializer_list<int> checkpoints) {
        for (int c : checkpoints)
            drive(car, checkpoint(c));
    }
    /// Drives a car round `n` whole laps from its current state, starting at checkpoint 1.
    void lapsOf(GameObject& car, int n) {
        // The car must have passed checkpoint 0 once before. On a fresh car 1, 2 and 3 would be
        // ignored and the closing 0 would merely start lap 1.
        for (int k = 0; k < n; ++k)
            take(car, {1, 2, 3, 0});
    }
};

TEST_F(LapTest, EachCarTakesTheCircuitsFourCheckpointsAndTheRacesLaps) {
    for (GameObject* car : {player(), opponent(0), opponent(1)}) {
        RallyController& r = laps(*car);
        EXPECT_EQ(r.RallyTrack, 16);
        EXPECT_EQ(r.totalLaps, 4);
        ASSERT_EQ(r.RallyPoints.size(), 4u);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(r.RallyPoints[static_cast<std::size_t>(c)].get(), &checkpoint(c));
        EXPECT_EQ(r.GamePlayScript.get(), &race());
    }
}

TEST_F(LapTest, ACheckpointTakenOutOfOrderIsIgnoredUntilTheMissedOneIsTaken) {
    GameObject& car = *player();
    // Checkpoints 0 and 1 are taken, which leaves count at 2 and checkpoint 2 as the next; 3 comes
    // too early and changes nothing. Once 2, 3 and 0 follow, count is back at 1, because that pass
    // of 0 already belongs to the new lap.
    take(car, {0, 1, 3});
    RallyController& r = laps(car);
    EXPECT_EQ(r.currentPoint, 2);
    EXPECT_EQ(r.count, 2);
    take(car, {0, 3});  // still waiting for 2
    EXPECT_EQ(r.currentPoint, 2);
    take(car, {2, 3, 0});
    EXPECT_EQ(r.currentlap, 2);
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.currentPoint, 1);
    EXPECT_EQ(text(race().LapInfoText), "Lap : 2/4");
}

TEST_F(LapTest, TheFifthPassOfTheStartLineIsTheFinishAndTheLabelCountsTheLapsAsTheyBegin) {
    GameObject& car = *player();
    take(car, {0});  // starts lap 1
    EXPECT_EQ(text(race().LapInfoText), "Lap : 1/4");
    const char* labels[] = {"Lap : 2/4", "Lap : 3/4", "Lap : 4/4"};
    for (const char* label : labels) {
        lapsOf(car, 1);
        EXPECT_EQ(text(race().LapInfoText), label);
        EXPECT_FALSE(shown(race().LevelComplete));
    }
    lapsOf(car, 1);  // the fifth pass of checkpoint 0
    EXPECT_TRUE(shown(race().LevelComplete));
    EXPECT_EQ(laps(car).currentlap, 4);
    EXPECT_EQ(race().Carpositions[0].get(), &car);
}

TEST_F(LapTest, AnOpponentsLapsNeitherChangeTheLapLabelNorEndTheRaceOnTheirOwn) {
    GameObject& car = *opponent(0);
    // One pass and four laps make the five passes of a finish. It fills slot 0 and moves carNo to
    // 1, but both result panels wait for the player.
    take(car, {0});
    lapsOf(car, 4);
    EXPECT_EQ(text(race().LapInfoText), "Lap : 1/4");
    EXPECT_EQ(race().Carpositions[0].get(), &car);
    EXPECT_EQ(race().carNo, 1);
    EXPECT_FALSE(shown(race().LevelComplete));
    EXPECT_FALSE(shown(race().LevelFailed));
}

TEST_F(LapTest, ThePlayerWinsOnlyWhenNoOpponentFinishedBefore) {
    GameObject& rival = *opponent(1);
    take(rival, {0});
    lapsOf(rival, 4);
    GameObject& me = *player();
    take(me, {0});
    lapsOf(me, 4);
    EXPECT_TRUE(shown(race().LevelFailed));
    EXPECT_FALSE(shown(race().LevelComplete));
}

TEST_F(LapTest, AnOpponentFinishingAMomentAfterThePlayerChangesNothing) {
    GameObject& rival = *opponent(0);
    take(rival, {0});
    // The rival is first brought to one checkpoint short of its finish, so that a single drive is
    // enough after the player's finish, before the race freezes.
    lapsOf(rival, 3);
    take(rival, {1, 2, 3});
    GameObject& me = *player();
    take(me, {0});
    lapsOf(me, 4);
    take(rival, {0});  // a moment later, before the race freezes
    EXPECT_TRUE(shown(race().LevelComplete));
    EXPECT_FALSE(shown(race().LevelFailed));
    // The player's report does not take up a slot: the rival's goes where the player's was.
    EXPECT_EQ(race().Carpositions[0].get(), &rival);
    EXPECT_EQ(race().carNo, 1);
}

// A car that drives on after its finish reports again each lap; the finishing order has one slot
// per car, and the reports past its end are dropped without touching the result.
TEST_F(LapTest, FinishReportsPastTheLastSlotAreDroppedAndTheResultStands) {
    GameObject& rival = *opponent(0);
    take(rival, {0});
    // Nine laps after the starting pass give six finish reports, one at the end of lap 4 and five
    // more. The first three fill the slots and the rest are dropped, so carNo stops at 3.
    lapsOf(rival, 4 + 5);  // its finish and five more laps
    ASSERT_EQ(race().Carpositions.size(), 3u);
    EXPECT_EQ(race().carNo, 3);
    for (const Ref<GameObject>& slot : race().Carpositions)
        EXPECT_EQ(slot.get(), &rival);
    GameObject& me = *player();
    take(me, {0});
    lapsOf(me, 4);
    EXPECT_TRUE(shown(race().LevelFailed));
    EXPECT_EQ(race().carNo, 3);
}

using RoadFinishTest = RaceTest;

TEST_F(RoadFinishTest, OnARoadTrackTheFirstCarAtTheDestinationDecidesTheRace) {
    loadRace(2, 0, 2);
    GameObject& destination = zone("Destination", tags::Destination, {0, 100, 900});
    // The loss shows as soon as the opponent arrives, and the player's later arrival cannot turn
    // it into a win.
    drive(*opponent(1), destination);
    EXPECT_TRUE(shown(race().LevelFailed));
    drive(*player(), destination);
    EXPECT_FALSE(shown(race().LevelComplete));

    loadRace(2, 0, 2);
    GameObject& finish = zone("Destination", tags::Destination, {0, 100, 900});
    drive(*player(), finish);
    EXPECT_TRUE(shown(race().LevelComplete));
    drive(*opponent(0), finish);
    EXPECT_FALSE(shown(race().LevelFailed));
}

TEST_F(RoadFinishTest, TheTurnWarningsAndCrashZonesOfThePlayersCar) {
    loadRace(2, 0, 1);
    GameObject& me = *player();
    drive(me, zone(names::RightTurn, tags::Trigger, {0, 100, 300}));
    EXPECT_TRUE(shown(race().RightArrow));
    drive(me, zone(names::LeftTurn, tags::Trigger, {0, 100, 400}));
    EXPECT_TRUE(shown(race().LeftArrow));
    frames(200);
    drive(me, zone("SharpBend", tags::Trigger, {0, 100, 500}));
    EXPECT_FALSE(shown(race().RightArrow));
    EXPECT_FALSE(shown(race().LeftArrow));
    // An opponent passing a turn warning shows nothing.
    drive(*opponent(0), zone(names::RightTurn, tags::Trigger, {0, 100, 600}));
    EXPECT_FALSE(shown(race().RightArrow));
    // A slow-down zone changes nothing; a crash zone loses the race.
    const float top = me.getComponent<VehicleController>()->maxSpeed;
    drive(me, zone("Slow", tags::SlowSpeed, {0, 100, 700}));
    EXPECT_FLOAT_EQ(me.getComponent<VehicleController>()->maxSpeed, top);
    EXPECT_FALSE(shown(race().LevelFailed));
    drive(me, zone("Rocks", tags::Crash, {0, 100, 800}));
    EXPECT_TRUE(shown(race().LevelFailed));
    EXPECT_EQ(me.getComponent<playerController>()->carController.get(), me.getComponent<VehicleController>());
}

using RankTest = RaceTest;

TEST_F(RankTest, CarsLevelOnProgressShareTheWorseRank) {
    loadRace(2, 0, 2);
    frames(8 * 60 + 2);
    player()->getComponent<CarPositioning>()->i = 5;
    opponent(0)->getComponent<CarPositioning>()->i = 5;
    opponent(1)->getComponent<CarPositioning>()->i = 3;
    frames(1);
    auto label = [](GameObject* car) { return car->getComponent<CarPositioning>()->postionText->text(); };
    // Tied cars take the worse of the places they share, so 5, 5 and 3 read 2nd, 2nd and 3rd, and
    // nobody is 1st. Once the last car goes to 9 it is 1st and the two at 5 share 3rd.
    EXPECT_EQ(label(player()), "2nd");
    EXPECT_EQ(label(opponent(0)), "2nd");
    EXPECT_EQ(label(opponent(1)), "3rd");
    opponent(1)->getComponent<CarPositioning>()->i = 9;
    frames(1);
    EXPECT_EQ(label(opponent(1)), "1st");
    EXPECT_EQ(label(player()), "3rd");
}

TEST_F(RankTest, NoRankLabelIsWrittenBeforeEightSecondsHavePassed) {
    loadRace(2, 0, 3);
    EXPECT_EQ(race().CarPositioningScript.size(), 4u);
    player()->getComponent<CarPositioning>()->i = 2;
    // These 475 frames end five short of the 480 that make eight seconds; the ten run later pass
    // that point.
    frames(7 * 60 + 55);
    for (GameObject* car : {player(), opponent(0), opponent(1), opponent(2)})
        EXPECT_EQ(car->getComponent<CarPositioning>()->postionText->text(), "");
    EXPECT_EQ(race().Position, 4);  // ranks are worked out all the same
    frames(10);
    EXPECT_EQ(player()->getComponent<CarPositioning>()->postionText->text(), "1st");
    EXPECT_EQ(opponent(2)->getComponent<CarPositioning>()->postionText->text(), "4th");
}

TEST_F(RankTest, ProgressMarkersRaiseTheCounterOfEachCarThatPasses) {
    loadRace(2, 0, 1);
    // The same marker counts again at the second pass, and a zone with the plain collider tag does
    // not count, hence 2 and 1.
    GameObject& marker = zone("Marker", tags::WaypointCollider, {0, 100, 300});
    drive(*player(), marker);
    drive(*player(), marker);
    drive(*opponent(0), marker);
    drive(*opponent(0), zone("Other", tags::collider, {0, 100, 400}));
    EXPECT_EQ(player()->getComponent<CarPositioning>()->i, 2);
    EXPECT_EQ(opponent(0)->getComponent<CarPositioning>()->i, 1);
}

}  // namespace
}  // namespace tv::testing
