/*
 * Checks the component that watches the car's heading and its progress along the checkpoints. The
 * heading tests pin the car in the air at a chosen angle and follow the warning, the time added up
 * in resetTime, the reset and the slow turn back to the road. The checkpoint tests build a path of
 * four points, put the car next to them and read the counter text, the markers and the timer.
 * Assists that would turn the car are switched off where a test needs a fixed heading.
 */
#include "platform/vehicle/driving_control.hpp"
#include "support/level_fixture.hpp"

namespace tv::testing {
namespace {

class WrongWay : public LevelTest {
  protected:
    CheckPlayerDirection& direction() { return *player()->getComponent<CheckPlayerDirection>(); }
    /// Holds the car in the air at a heading: the assists that turn it back are switched off.
    void holdAt(float heading) {
        direction().ChangeSpeed = 0;
        player()->getComponent<PlayerTrigger>()->setEnabled(false);
        Rigidbody* body = player()->getComponent<Rigidbody>();
        body->setUseGravity(false);
        // Without this the physics could move or turn the car between the teleport and the check.
        body->setConstraints(kFreezeAll);
        body->teleport({0, 30, 0}, eulerToQuat({0, heading, 0}));
    }
};

TEST_F(WrongWay, HeadingsOfNinetyOrLessCountAsWrongWay) {
    struct Case {
        float heading;
        bool wrong;
    };
    // The pair 90.0 and 90.1 fixes the limit, with 90 itself still wrong. Each case loads the
    // level again, so resetTime does not carry over from the one before.
    for (const Case& c : {Case{0, true}, Case{45, true}, Case{90.0f, true}, Case{90.1f, false},
                          Case{kRoadHeading, false}, Case{300, false}}) {
        SCOPED_TRACE(c.heading);
        loadRunningLevel();
        holdAt(c.heading);
        step(0.1f);
        EXPECT_EQ(shown("RCCCanvas/WrongWay"), c.wrong);
        EXPECT_EQ(direction().resetTime > 0, c.wrong);
    }
}

TEST_F(WrongWay, SpellsAddUpAndTheSecondOfTwoResetsTheCarHalfASecondIn) {
    loadRunningLevel();
    holdAt(40);
    step(1.5f);
    EXPECT_NEAR(direction().resetTime, 1.5f, 0.02f);
    holdAt(kRoadHeading);
    // Longer than the 2 s a message stays, so every clearing still pending from the first spell
    // has been carried out.
    step(3);
    EXPECT_FALSE(shown("RCCCanvas/WrongWay")) << "the last clearing came 2 s after the last wrong frame";
    EXPECT_NEAR(direction().resetTime, 1.5f, 0.02f) << "only a reset clears it";
    holdAt(40);
    // The spells make 1.5 + 0.45 = 1.95 s, just under the 2 s limit, so the car stays at height
    // 30. The next 0.1 s brings them to 2.05 s and causes the reset.
    step(0.45f);
    EXPECT_NEAR(player()->transform().position().y, 30, 0.01f);
    step(0.1f);
    Rigidbody* body = player()->getComponent<Rigidbody>();
    EXPECT_NEAR(player()->transform().position().y, 33, 0.05f) << "put back 3 units higher";
    EXPECT_NEAR(player()->transform().heading(), kRoadHeading, 0.1f) << "facing along the road";
    EXPECT_LT(glm::length(body->velocity()), 0.2f);
    // The reset also empties the sum, so only the few frames since then can be in it.
    EXPECT_LT(direction().resetTime, 0.1f);
}

TEST_F(WrongWay, TheMessageIsClearedTwoSecondsAfterEachWrongWayFrame) {
    loadRunningLevel();
    holdAt(40);
    step(0.2f);
    holdAt(kRoadHeading);
    // The first wrong frame is now 0.2 + 1.7 = 1.9 s old. Its own clearing falls due at 2 s and
    // hides the message, although later wrong frames are more recent.
    step(1.7f);
    EXPECT_TRUE(shown("RCCCanvas/WrongWay"));
    step(0.2f);
    EXPECT_FALSE(shown("RCCCanvas/WrongWay"));
}

class HeadingEase : public LevelTest {};

TEST_F(HeadingEase, TheHeadingDriftsBackUnlessASteerButtonIsHeld) {
    loadRunningLevel();
    auto& check = *player()->getComponent<CheckPlayerDirection>();
    // Turned off so that the turn measured below comes from the direction check alone.
    player()->getComponent<PlayerTrigger>()->setEnabled(false);
    EXPECT_NEAR(check.Tempy, kRoadHeading, 0.01f);
    Rigidbody* body = player()->getComponent<Rigidbody>();
    body->setUseGravity(false);
    body->setConstraints(kFreezeAll);
    body->teleport({0, 30, 0}, eulerToQuat({0, 190, 0}));
    GameObject& left = object("RCCCanvas/DrivingControls/SteerLeft");
    platform().ui.pointerDown(3, platform().ui.screenRect(left)->center());
    step(0.5f);
    EXPECT_NEAR(player()->transform().eulerAngles().y, 190, 0.01f) << "held: left alone";
    platform().ui.pointerUp(3, platform().ui.screenRect(left)->center());
    step(0.02f, 0.02f);
    // One step of 0.02 s closes a tenth of the gap to the road heading. The gap shrinks by the
    // same factor each time, so about 22 steps leave less than a tenth of it.
    EXPECT_NEAR(player()->transform().eulerAngles().y, 190 + (kRoadHeading - 190) * 0.1f, 0.05f);
    step(2);
    EXPECT_NEAR(player()->transform().eulerAngles().y, kRoadHeading, 0.05f);
}

class Checkpoints : public LevelTest {
  protected:
    Checkpoints() {
        // Installed in the constructor, so the hook is in place before a test body loads its
        // level. The points lie at x = 100, 200, 300 and 400, and the markers are listed in the
        // same order because a point is matched to its marker by position.
        options.extra = [](Scene& s, GameMangerScript& gm) {
            gm.UseCheckPoints = true;
            gm.useTimer = true;
            gm.timer = 30;
            gm.AddBonusTime = 10;
            GameObject& path = s.createObject("CheckpointPath");
            for (int i = 0; i < 4; ++i) {
                GameObject& point = s.createObject("Point" + std::to_string(i), &path);
                point.transform().setPosition({100.0f * (i + 1), 30, 0});
                GameObject& marker = s.createObject("Marker" + std::to_string(i));
                gm.CheckPointDetector.emplace_back(&marker);
            }
            gm.checkpoints = &path;
        };
    }
    void driveTo(int point) {
        Rigidbody* body = player()->getComponent<Rigidbody>();
        body->setUseGravity(false);
        // Two units past the point is within reach, while the 6.5 units used in the last test are
        // not.
        body->teleport({100.0f * (point + 1) + 2, 30, 0}, eulerToQuat({0, kRoadHeading, 0}));
        step(0.05f);
    }
};

TEST_F(Checkpoints, FourPointsGiveThreeTimeBonusesAndTheLastCompletes) {
    loadLevel(scenes::TimeLevel1, 5, keys::TimeLeftLevels);
    auto& check = *player()->getComponent<CheckPlayerDirection>();
    EXPECT_TRUE(check.UseCheckPoints) << "set by the level before the car started";
    ASSERT_EQ(check.path.size(), 4u);
    EXPECT_EQ(textAt("RCCCanvas/Checkpoints"), "Total Pionts :0/3");
    step(4.4f);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const float before = gm().timer;
        driveTo(i);
        EXPECT_EQ(textAt("RCCCanvas/Checkpoints"), "Total Pionts :" + std::to_string(i + 1) + "/3");
        // The bonus adds 10 s and the step itself uses up 0.05 s.
        EXPECT_NEAR(gm().timer, before + 10 - 0.05f, 0.02f);
        EXPECT_FALSE(object("Marker" + std::to_string(i)).activeSelf());
        EXPECT_TRUE(shown("RCCCanvas/TimeBonus"));
        EXPECT_FALSE(shown("RCCCanvas/LevelCmplete"));
    }
    EXPECT_TRUE(object("Marker3").activeSelf());
    driveTo(3);
    EXPECT_TRUE(shown("RCCCanvas/LevelCmplete"));
    // The car stays beside the last point for many frames, so a completion repeated per frame
    // would raise the count.
    step(0.5f);
    EXPECT_EQ(countOf("level_complete_3"), 1) << "completed once however long the car stays";
}

TEST_F(Checkpoints, APointFurtherThanTheReachDoesNotCount) {
    loadLevel(scenes::TimeLevel1, 5, keys::TimeLeftLevels);
    step(4.4f);
    Rigidbody* body = player()->getComponent<Rigidbody>();
    body->setUseGravity(false);
    body->teleport({100 + 6.5f, 30, 0}, eulerToQuat({0, kRoadHeading, 0}));
    step(0.05f);
    EXPECT_EQ(player()->getComponent<CheckPlayerDirection>()->counter, 0);
    EXPECT_EQ(textAt("RCCCanvas/Checkpoints"), "Total Pionts :0/3");
}

}  // namespace
}  // namespace tv::testing
