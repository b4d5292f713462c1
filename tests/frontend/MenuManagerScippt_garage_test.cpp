/*
 * Drives the garage part of the menu the way a player would: open it, step through the cars, buy,
 * paint and leave. After each action the tests look at three places that must agree, namely the
 * menu's own objects, the model on the stand and the stored values. Stepping to a car stores it as
 * the selection at once, even when it is not owned, and the play lock is what holds such a car
 * back. Effects that need frames or a delay are checked after a call to step, so the order of
 * actions and steps matters.
 */
#include "menu_fixture.hpp"

namespace tv::testing {
namespace {

using GarageTest = MenuTest;

// What the garage shows for the car on the stand.
struct CarState {
    bool playLock, buyButton, paints;
    // The defaulted comparison lets one EXPECT_EQ check all three flags together.
    bool operator==(const CarState&) const = default;
};

CarState stateOf(const MenuManagerScippt& m) {
    return {m.PlayLockBtn->activeSelf(), m.BuyCarBtn->activeSelf(), m.ColorShow->activeSelf()};
}

// Moves with the menu's own buttons, so each car passed on the way is selected and stored as in
// play. The target must be a car that exists: the buttons stop at both ends, and a number beyond
// them would loop forever.
void stepTo(MenuManagerScippt& m, int car) {
    while (m.currentVehicle < car)
        m.NextCar();
    while (m.currentVehicle > car)
        m.PreviousCar();
}

TEST_F(GarageTest, OpeningTheGarageShowsTheCarOnItsStandBeforeTheGarageCamera) {
    MenuManagerScippt& m = openMenu();
    m.CarSpawn();
    // An ASSERT, because the next line takes the first element.
    ASSERT_EQ(modelsOnStand().size(), 1u);
    GameObject* model = modelsOnStand()[0];
    EXPECT_EQ(model, m.SpawnObject.get());
    EXPECT_EQ(model->name(), "Car0");
    EXPECT_NEAR(glm::distance(model->transform().position(), glm::vec3(2, 0.5f, 10)), 0, 1e-4f);
    EXPECT_NEAR(model->transform().eulerAngles().y, 150, 1e-3f);
    EXPECT_TRUE(m.GarageCamera->activeSelf());
    EXPECT_FALSE(m.MainCamera->activeSelf());

    m.CarSpawn();  // opened twice: still one model on the stand
    step(0.05f);
    EXPECT_EQ(modelsOnStand().size(), 1u);

    // Leaving has to undo everything that opening did: the model goes and the two cameras swap
    // back.
    m.bac();
    step(0.05f);
    EXPECT_THAT(modelsOnStand(), ::testing::IsEmpty());
    EXPECT_FALSE(m.GarageCamera->activeSelf());
    EXPECT_TRUE(m.MainCamera->activeSelf());
}

TEST_F(GarageTest, SteppingThroughTheCarsSelectsEachAndStopsAtBothEnds) {
    MenuManagerScippt& m = openMenu();
    m.CarSpawn();
    m.PreviousCar();
    EXPECT_EQ(m.currentVehicle, 0);
    // Asking for the key, not its value, tells a press that stored 0 from one that stored nothing.
    EXPECT_FALSE(platform().store.hasKey(keys::SelectedVehicle)) << "nothing happens at car 0";
    for (int car = 1; car < static_cast<int>(kFixturePrices.size()); ++car) {
        m.NextCar();
        step(0.02f);
        EXPECT_EQ(m.currentVehicle, car);
        EXPECT_EQ(platform().store.getInt(keys::SelectedVehicle), car) << "stepped to, chosen at once";
        ASSERT_EQ(modelsOnStand().size(), 1u);
        EXPECT_EQ(modelsOnStand()[0]->name(), "Car" + std::to_string(car));
    }
    // One press past the end: the fixture has five cars, so the index must stay at 4.
    m.NextCar();
    EXPECT_EQ(m.currentVehicle, 4) << "no wrap-around at the last car";
    m.PreviousCar();
    EXPECT_EQ(platform().store.getInt(keys::SelectedVehicle), 3);
}

TEST_F(GarageTest, EachCarShowsWhetherItIsFreeForSaleOrOwned) {
    // Ownership is stored per car as 1 under a key ending in the car's number; here cars 2 and 4
    // are owned.
    MenuManagerScippt& m = openMenu({{"SelectedVehicle2", 1}, {"SelectedVehicle4", 1}});
    m.CarSpawn();
    // The order of the rows matters, since the price text carries over from row to row. It stays
    // at "-" until car 3 writes 1000, and car 4 then still shows that 1000.
    const struct {
        int car;
        CarState state;
        const char* price;
    } cases[] = {
        {1, {false, false, false}, "-"},  // free, not paintable, and the price text untouched
        {0, {false, false, true}, "-"},   // car 0: free and paintable
        {2, {false, false, true}, "-"},   // owned: paintable
        {3, {true, true, false}, "1000"},
        {4, {false, false, true}, "1000"},  // owned: the price stays as it was
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.car);
        stepTo(m, c.car);
        m.CheckVehicle();
        EXPECT_EQ(stateOf(m), c.state);
        EXPECT_EQ(m.CarPrice->text(), c.price);
    }
}

TEST_F(GarageTest, BuyingNeedsAtLeastThePriceAndKeepsTheCarForGood) {
    struct Case {
        int balance;
        bool bought;
        int balanceAfter;
    };
    // One short of the price of 1000, exactly the price, and above it: 1750 - 1000 leaves 750.
    const Case cases[] = {{999, false, 999}, {1000, true, 0}, {1750, true, 750}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.balance);
        // The store outlives each opening of the menu, so without this reset the car bought in the
        // second case would already be owned in the third.
        platform().store.setInt("SelectedVehicle3", 0);
        MenuManagerScippt& m = openMenu({{keys::TotalScore, c.balance}});
        m.CarSpawn();
        stepTo(m, 3);
        m.BuyVehicle();
        EXPECT_EQ(platform().store.getInt(keys::TotalScore), c.balanceAfter);
        EXPECT_EQ(m.TotalScore->text(), std::to_string(c.balanceAfter));
        EXPECT_EQ(platform().store.getInt("SelectedVehicle3"), c.bought ? 1 : 0);
        EXPECT_EQ(platform().store.getInt(keys::SelectedVehicle), 3) << "buying leaves the selection";
        EXPECT_EQ(stateOf(m), c.bought ? (CarState{false, false, true}) : (CarState{true, true, false}));
        // The same panel serves both outcomes; just its text differs.
        EXPECT_TRUE(m.InsufficeintScorePanel->activeSelf());
        EXPECT_EQ(m.VehiclePurchasingInfoText->text(),
                  c.bought ? "Car Purchased..!!" : "Insufficient Score..!!");
        // 1.4 s is just before the limit and the further 0.2 s reaches 1.6 s, which brackets the
        // 1.5 s from both sides.
        step(1.4f);
        EXPECT_TRUE(m.InsufficeintScorePanel->activeSelf());
        step(0.2f);
        EXPECT_FALSE(m.InsufficeintScorePanel->activeSelf()) << "the message goes after 1.5 s";
    }
}

TEST_F(GarageTest, LeavingTheGarageOnACarForSaleLeavesItSelectedBehindItsLock) {
    MenuManagerScippt& m = openMenu();
    m.CarSpawn();
    stepTo(m, 3);
    m.bac();
    // The unpaid car stays stored as the selection, so the play lock must remain visible after
    // leaving.
    EXPECT_EQ(platform().store.getInt(keys::SelectedVehicle), 3);
    EXPECT_TRUE(m.PlayLockBtn->activeSelf());

    m.CarSpawn();
    stepTo(m, 0);
    // The second way out: confirming a car also clears the stand, and it sends its own event.
    m.SelectCar();
    step(0.02f);
    EXPECT_EQ(platform().store.getInt(keys::SelectedVehicle), 0);
    EXPECT_THAT(modelsOnStand(), ::testing::IsEmpty());
    EXPECT_EQ(platform().analytics.events().back().name, "carbtn_click");
}

TEST_F(GarageTest, PaintGoesOnTheShownCarsMaterialAndIsNotStored) {
    MenuManagerScippt& m = openMenu();
    m.CarSpawn();
    stepTo(m, 2);
    // Taken after stepping to the car, because stepping writes the selection; from here on nothing
    // may change.
    const auto storeBefore = platform().store.all();
    m.ChangeCarColor(1);
    EXPECT_EQ(m.carsMaterial[2]->color, (Color{0, 0.5f, 1, 1}));
    EXPECT_EQ(m.carsMaterial[1]->color, colors::kWhite) << "other cars keep their paint";
    m.ChangeCarColor(7);  // a paint button with no colour behind it
    m.ChangeCarColor(-1);
    EXPECT_EQ(m.carsMaterial[2]->color, (Color{0, 0.5f, 1, 1}));
    EXPECT_EQ(platform().store.all(), storeBefore);
}

TEST_F(GarageTest, AWatchedVideoPaysFiveHundredCoinsOnceAndAnUnwatchedOneNothing) {
    MenuManagerScippt& m = openMenu({{keys::TotalScore, 40}});
    // Set after the menu is open, since opening it clears any reward result left in the store.
    platform().store.setInt(keys::RewardWacthed, kRewardNotEarned);
    step(0.1f);
    EXPECT_EQ(platform().store.getInt(keys::TotalScore), 40);
    EXPECT_EQ(platform().store.getInt(keys::RewardWacthed), kRewardNotEarned) << "left for the next start";

    platform().store.setInt(keys::RewardWacthed, kRewardEarned);
    // A frame with the earned mark pays 40 + 500 = 540 and resets the mark, so the longer step
    // below finds nothing more to pay.
    step(0.1f);
    EXPECT_EQ(platform().store.getInt(keys::TotalScore), 540);
    EXPECT_EQ(m.TotalScore->text(), "540");
    EXPECT_EQ(platform().store.getInt(keys::RewardWacthed), kRewardNone);
    step(1);
    EXPECT_EQ(platform().store.getInt(keys::TotalScore), 540) << "once";
}

TEST_F(GarageTest, TheCoinsVideoIsAskedForOnlyWhereVideosCanBeShown) {
    MenuManagerScippt& m = openMenu({{keys::TotalScore, 10}});
    platform().store.setInt(keys::playServicescheck, 0);
    // Remembered first because the key may exist already; what counts is that the press does not
    // add it.
    const bool hadRequestKey = platform().store.hasKey(keys::RewardAdCallDB);
    m.Get500Coins();
    EXPECT_EQ(platform().store.hasKey(keys::RewardAdCallDB), hadRequestKey);
    EXPECT_EQ(platform().store.getInt(keys::RewardAdCallDB), 0);

    // With videos available the request goes through the advertising service and pays on its answer.
    platform().store.setInt(keys::playServicescheck, 1);
    m.Get500Coins();
    step(0.1f);
    EXPECT_EQ(platform().store.getInt(keys::RewardAdCallDB), 0) << "the service took the request";
    EXPECT_TRUE(platform().ads.rewardedVideo().running());
    // Long enough for the simulated video to end and its reward to be paid: 10 + 500 = 510.
    step(6);
    EXPECT_EQ(platform().store.getInt(keys::TotalScore), 510);
    EXPECT_EQ(m.TotalScore->text(), "510");
}

}  // namespace
}  // namespace tv::testing
