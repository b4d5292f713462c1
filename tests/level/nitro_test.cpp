/*
 * Checks the boost: a press on a full gauge pushes the car once, lights the flames and starts a
 * drain, and the empty gauge then refills. The push, the drain and the refill need frames to pass,
 * so the tests step the level between calls. A second set of methods keeps its own level in
 * NosDecrease and is called directly.
 */
#include "support/level_fixture.hpp"

namespace tv::testing {
namespace {

class Nitro : public LevelTest {
  protected:
    Image& gauge() { return *gm().NosImage; }
    Rigidbody& body() { return *player()->getComponent<Rigidbody>(); }
    bool flames() { return gm().carFlames->activeSelf(); }
};

TEST_F(Nitro, AFullGaugeGivesOnePushAlongTheRoadWithFlamesWhateverTheHeading) {
    // The same velocity is expected for both headings, so the push follows a fixed direction in
    // the world and not the car's nose.
    for (float heading : {kRoadHeading, 90.0f}) {
        SCOPED_TRACE(heading);
        loadRunningLevel();
        body().setUseGravity(false);
        body().teleport({0, 40, 0}, eulerToQuat({0, heading, 0}));
        // Starting from rest makes the velocity read below the push alone.
        body().setVelocity(glm::vec3(0));
        click("RCCCanvas/NOSButtob");
        EXPECT_TRUE(gm().NosBool);
        EXPECT_TRUE(gm().FillBool);
        step(0.04f, 0.02f);  // pressed in a frame's update, pushed in the next physics step
        const glm::vec3 v = body().velocity();
        EXPECT_NEAR(v.x, -12, 0.3f);
        EXPECT_NEAR(v.z, -23, 0.5f);
        EXPECT_FALSE(gm().NosBool) << "once per press";
        EXPECT_TRUE(flames());
    }
}

TEST_F(Nitro, AGaugeShortOfFullOrDrainingRefusesThePress) {
    loadRunningLevel();
    gauge().setFillAmount(0.999f);
    gm().NOSbtnPressed();
    EXPECT_FALSE(gm().NosBool);
    EXPECT_FALSE(gm().FillBool);
    gauge().setFillAmount(1);
    gm().NOSbtnPressed();
    step(0.5f);
    gauge().setFillAmount(1);  // full again, but still draining
    gm().NOSbtnPressed();
    EXPECT_FALSE(gm().NosBool);
}

TEST_F(Nitro, TheGaugeDrainsInAboutNineSecondsThenRefillsInTen) {
    loadRunningLevel();
    gm().NOSbtnPressed();
    step(4.5f, 0.02f);
    // The gauge loses 0.11 a second, so 4.5 s leave 1 - 0.495 = 0.505. It is empty after about
    // 9.09 s, just before the next check at 9.2 s.
    EXPECT_NEAR(gauge().fillAmount(), 1 - 0.11f * 4.5f, 0.01f);
    EXPECT_TRUE(flames());
    step(4.7f, 0.02f);
    EXPECT_FALSE(gm().FillBool) << "empty after 1 / 0.11 s";
    EXPECT_FALSE(flames());
    const float refillFrom = gauge().fillAmount();
    step(5, 0.02f);
    EXPECT_NEAR(gauge().fillAmount(), refillFrom + 0.5f, 0.01f);
    // At 0.1 a second, 11 s in all is more than a full refill needs, so this also shows that the
    // gauge stops at 1.
    step(6, 0.02f);
    EXPECT_FLOAT_EQ(gauge().fillAmount(), 1);
}

TEST_F(Nitro, APauseDuringTheDrainHoldsTheGaugeAndTheFlames) {
    loadRunningLevel();
    gm().NOSbtnPressed();
    step(2);
    gm().Pausebutton();
    const float held = gauge().fillAmount();
    step(3);
    EXPECT_FLOAT_EQ(gauge().fillAmount(), held);
    EXPECT_TRUE(flames());
    EXPECT_TRUE(gm().FillBool);
}

TEST_F(Nitro, TheSecondSetDrainsItsOwnGaugeThenAsksForARefillAndLowersTheCarOnRelease) {
    loadRunningLevel();
    gm().NOSbtnReleased();
    EXPECT_EQ(car()->engineTorque, findCarModel("Sedan")->engineTorque) << "not before a start";
    gm().NOSFill();  // full: arms the drain
    EXPECT_TRUE(gm().nosEmptyBool);
    gm().NOSFill();
    EXPECT_FALSE(gm().nosStartBool);
    EXPECT_LT(gm().NosDecrease, 1);
    EXPECT_FLOAT_EQ(gauge().fillAmount(), gm().NosDecrease);
    EXPECT_TRUE(flames());
    // Forces the empty case at once instead of calling NOSFill until the level has run down.
    gm().NosDecrease = -0.01f;
    gm().NOSFill();
    EXPECT_FALSE(gm().nosEmptyBool);
    EXPECT_FALSE(flames());
    const float torque = car()->engineTorque;
    const float top = car()->maxSpeed;
    // Gives the release a constraint to clear; otherwise the check for none could pass without it.
    body().setConstraints(kFreezeRotation);
    gm().NOSbtnReleased();
    EXPECT_FLOAT_EQ(car()->engineTorque, torque - 15000);
    EXPECT_FLOAT_EQ(car()->maxSpeed, top - 200);
    EXPECT_EQ(body().constraints(), kConstraintNone);
    gm().NosBool = true;
    gm().NosBoolFalenow();
    EXPECT_FALSE(gm().NosBool);
}

}  // namespace
}  // namespace tv::testing
