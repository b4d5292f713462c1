/*
 * Trigger volumes and headings are fed to the player's rules, and the tests watch the steering
 * buttons, panels, ramp car and body that result. Volumes go straight to onTriggerEnter, so where
 * they stand does not matter, and timed effects are checked by stepping to just before and just
 * after they fall due. The heading tests hold the car in the air at a fixed velocity so that only
 * the rules turn it. Cases that end a level load a new one before the next.
 */
#include "platform/vehicle/driving_control.hpp"
#include "support/level_fixture.hpp"
#include "traffic/TrafficController.hpp"

namespace tv::testing {
namespace {

class PlayerRules : public LevelTest {
  protected:
    // Looked up on every call, so it follows the player of the level loaded last.
    PlayerTrigger& rules() { return *player()->getComponent<PlayerTrigger>(); }
    /// A trigger volume tagged `tag`, under `parent` when given.
    Collider& volume(const char* tag, GameObject* parent = nullptr) {
        // The parent matters for ramps: the jump rule finds the traffic car to stop through the
        // volume's parent.
        GameObject& o = scene().createObject(std::string("Volume") + tag, parent);
        o.setTag(tag);
        return o.addComponent<BoxCollider>(glm::vec3(4), glm::vec3(0), true);
    }
    /// A traffic car standing on the road, driven by its waypoint driver.
    TrafficController& trafficCar(const char* name) {
        GameObject& car = scene().createObject(name);
        car.setTag("Traffic");
        car.setLayer(gameLayers::Traffic);
        car.transform().setPosition({300, 0.7f, 0});
        car.addComponent<BoxCollider>(glm::vec3(1.8f, 1.4f, 4));
        GameObject& path = scene().createObject(std::string(name) + "Path");
        scene().createObject("P0", &path).transform().setPosition({300, 0.7f, 200});
        auto& driver = car.addComponent<TrafficController>();
        driver.PathGroup = &path;
        return driver;
    }
    /// Holds the car in the air at `heading`, at rest unless `speedKmh` is given.
    void holdAt(float heading, float speedKmh = 0) {
        player()->getComponent<CheckPlayerDirection>()->setEnabled(false);
        Rigidbody* body = player()->getComponent<Rigidbody>();
        body->setUseGravity(false);
        body->teleport({0, 30, 0}, eulerToQuat({0, heading, 0}));
        auto* hold = player()->getComponent<HoldVelocity>();
        // One HoldVelocity is reused, so a second call changes the held velocity instead of adding
        // a rival component.
        if (!hold)
            hold = &player()->addComponent<HoldVelocity>();
        // Converts km/h to units per second: 30 becomes about 8.33. The motion is along world +x
        // whatever the heading.
        hold->velocity = glm::vec3(1, 0, 0) * (speedKmh / 3.6f);
        body->setVelocity(hold->velocity);
        // Any spin left over would turn the car and blur the heading checks.
        body->setAngularVelocity(glm::vec3(0));
    }
    Button& steer(const char* name) {
        return *object(std::string("RCCCanvas/DrivingControls/") + name).getComponent<Button>();
    }
    float heading() { return player()->transform().eulerAngles().y; }
};

TEST_F(PlayerRules, TheHeadingWindowLocksTheButtonTurningFurtherOutAndStraightensASlowCar) {
    struct Case {
        float heading;
        float speed;
        bool leftUsable;
        bool rightUsable;
        float after;  ///< heading after the frame
    };
    // The window lies between 170 and 245, and both ends count as outside: 170.5 and 244.5 leave
    // both buttons usable. Below it the left button locks, above it the right one. At rest an
    // outside heading snaps to 210, while at 30 km/h it stays, as 170 and 260 show.
    const Case cases[] = {
        {200, 0, true, true, 200},  {170.5f, 0, true, true, 170.5f}, {244.5f, 0, true, true, 244.5f},
        {170, 0, false, true, 210}, {245, 0, true, false, 210},      {120, 0, false, true, 210},
        {300, 0, true, false, 210}, {170, 30, false, true, 170},     {260, 30, true, false, 260},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.heading) + " at " + std::to_string(c.speed));
        loadRunningLevel();
        rules().ChangeSpeed = 0;
        holdAt(c.heading, c.speed);
        step(0.02f, 0.02f);  // one frame: a straightened car is inside the window on the next
        EXPECT_EQ(steer("SteerLeft").interactable(), c.leftUsable);
        EXPECT_EQ(steer("SteerRight").interactable(), c.rightUsable);
        EXPECT_NEAR(heading(), c.after, 0.05f);
    }
}

TEST_F(PlayerRules, EasingSweepsTheRawAngleAndStopsWhileEitherButtonIsHeld) {
    loadRunningLevel();
    // The angle eased towards. It is chosen so that the short way round from 200 would be upwards,
    // across 360, which tells the two ways apart.
    rules().Tempy = 10;
    holdAt(200, 30);
    GameObject& right = object("RCCCanvas/DrivingControls/SteerRight");
    const glm::vec2 at = platform().ui.screenRect(right)->center();
    // The release below must use the same pointer id, 4, or the button would stay held.
    platform().ui.pointerDown(4, at);
    step(0.3f);
    EXPECT_NEAR(heading(), 200, 0.05f) << "held";
    platform().ui.pointerUp(4, at);
    step(0.02f, 0.02f);
    // One frame covers a tenth of the raw difference: 200 - 19 = 181. The short way round would
    // have given 217.
    EXPECT_NEAR(heading(), 200 + (10 - 200) * 0.1f, 0.1f) << "down through 180, not across 360";
}

TEST_F(PlayerRules, CrashAndOutOfBoundsFailAtOnceAndTheDestinationCompletesHalfASecondLater) {
    struct Case {
        const char* tag;
        bool fails;
    };
    for (const Case& c : {Case{"Crash", true}, Case{"Spawn", true}, Case{"Destination", false}}) {
        SCOPED_TRACE(c.tag);
        loadRunningLevel();
        rules().onTriggerEnter(volume(c.tag));
        EXPECT_EQ(shown("RCCCanvas/LevelFailed"), c.fails);
        // Checked at 0.45 s and again at 0.55 s, either side of the half-second delay. The failing
        // cases must not show the completion panel at either time.
        step(0.45f, 0.01f);
        EXPECT_FALSE(shown("RCCCanvas/LevelCmplete"));
        step(0.1f, 0.01f);
        EXPECT_EQ(shown("RCCCanvas/LevelCmplete"), !c.fails);
    }
}

TEST_F(PlayerRules, ACrashBuzzesTheDeviceWhileVibrationIsOnAndOnlyThen) {
    loadRunningLevel();
    rules().onTriggerEnter(volume("Spawn"));
    EXPECT_TRUE(platform().device.vibrations().empty()) << "leaving the road is no crash";
    // A new level is loaded because the previous volume already failed this one.
    loadRunningLevel();
    rules().onTriggerEnter(volume("Crash"));
    EXPECT_EQ(platform().device.vibrations().size(), 1u);
    // The stored value 1 means off; the crash above buzzed without it being set.
    platform().store.setInt(keys::VibrationControl, 1);
    loadRunningLevel();
    rules().onTriggerEnter(volume("Crash"));
    // The device's list runs on across level loads, so an unchanged count of 1 means that this
    // crash added nothing.
    EXPECT_EQ(platform().device.vibrations().size(), 1u) << "vibration switched off";
}

TEST_F(PlayerRules, ACrashJustAfterTheDestinationWinsTheLevel) {
    loadRunningLevel();
    rules().onTriggerEnter(volume("Destination"));
    step(0.3f);
    // Comes 0.3 s after the destination, while the completion due at 0.5 s is still pending. The
    // crash decides the outcome: the level fails, and by 0.8 s the completion panel has not
    // appeared.
    rules().onTriggerEnter(volume("Crash"));
    step(0.5f);
    EXPECT_TRUE(shown("RCCCanvas/LevelFailed"));
    EXPECT_FALSE(shown("RCCCanvas/LevelCmplete"));
}

TEST_F(PlayerRules, AJumpRampStopsItsTrafficCarForFiveSecondsOrUntilTheExit) {
    loadRunningLevel();
    TrafficController& rampCar = trafficCar("RampCar");
    step(0.1f);
    // Made a child of the ramp car, which is how the rule gets from the volume to the controller
    // it stops.
    Collider& jump = volume("PlayerJump", &rampCar.gameObject());
    rules().onTriggerEnter(jump);
    EXPECT_EQ(rules().TrafiicScript.get(), &rampCar);
    EXPECT_EQ(rampCar.carSpeeddddd, 0);
    EXPECT_EQ(rampCar.currentSpeed, 0);
    EXPECT_TRUE(rules().CheckEnter);
    step(4.9f);
    EXPECT_EQ(rampCar.carSpeeddddd, 0);
    // Brings the time since the entry to 5.1 s, past the five-second stop.
    step(0.2f);
    EXPECT_FLOAT_EQ(rampCar.carSpeeddddd, 5.2f);
    EXPECT_FALSE(rules().CheckEnter);

    rules().onTriggerEnter(jump);
    // Silenced first so that the exit's return of the volume to 1 can be seen.
    engine.setListenerVolume(0);
    // This volume has no parent, so the car set moving again must be the one remembered from the
    // entry. The exit restores both speeds at once, without waiting for the five seconds.
    rules().onTriggerEnter(volume("PlayerJumpExit"));
    EXPECT_FLOAT_EQ(rampCar.carSpeeddddd, 5.2f);
    EXPECT_FLOAT_EQ(rampCar.currentSpeed, 5.2f);
    EXPECT_EQ(engine.listenerVolume(), 1);
}

TEST_F(PlayerRules, AnInAirVolumeRollsTheCarAndItEndsUprightAgain) {
    loadRunningLevel();
    holdAt(kRoadHeading);
    rules().onTriggerEnter(volume("LeftinAir"));
    Rigidbody* body = player()->getComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(body->drag(), 0.4f);
    EXPECT_EQ(body->constraints(), kFreezeRotation);
    step(0.5f, 0.02f);
    EXPECT_GT(player()->transform().eulerAngles().z, 40) << "rolled while the flag holds";
    EXPECT_TRUE(rules().LeftBool);
    // Reaches 2.6 s after the entry, just past the end call at 2.5 s, which also puts back the
    // drag and the constraints.
    step(2.1f, 0.02f);
    EXPECT_FALSE(rules().LeftBool) << "the first end call, 2.5 s after the roll began";
    EXPECT_FLOAT_EQ(body->drag(), 0.05f);
    EXPECT_EQ(body->constraints(), kConstraintNone);
    body->setConstraints(kFreezeAll);  // hold it for the easing upright
    step(3, 0.02f);
    // The up vector's y is 1 only when the car is level, whichever way it is heading.
    EXPECT_LT(glm::abs(player()->transform().up().y - 1), 0.05f) << "eased upright";
}

TEST_F(PlayerRules, TheRightHandRollWaitsForAJumpAfterTheFirstTwoSeconds) {
    // The level is not run in first, because the test needs its opening two seconds.
    loadLevel(scenes::Level1, 1);
    holdAt(kRoadHeading);
    rules().onTriggerEnter(volume("RightinAir"));
    step(1.0f, 0.02f);
    EXPECT_NEAR(player()->transform().eulerAngles().z, 0, 0.01f) << "no jump: no roll";
    // The flag outlives the wait, so the roll can still begin later without entering the volume
    // again.
    EXPECT_TRUE(rules().RightBool) << "left set, with no end call";
    EXPECT_EQ(player()->getComponent<Rigidbody>()->constraints(), kFreezeRotation);
    TrafficController& rampCar = trafficCar("RampCar");
    // The jump arms the roll, but by the steps here only 1 s has gone by, so nothing happens until
    // 2 s have passed: none at 1.5 s, rolling by 2.5 s.
    rules().onTriggerEnter(volume("PlayerJump", &rampCar.gameObject()));
    step(0.5f, 0.02f);
    EXPECT_NEAR(player()->transform().eulerAngles().z, 0, 0.01f) << "not in the first 2 s of the level";
    step(1.0f, 0.02f);
    // A roll to the right is a negative angle that reads back wrapped, so -30 appears as 330.
    EXPECT_GT(player()->transform().eulerAngles().z, 180) << "rolling right once armed";
}

}  // namespace
}  // namespace tv::testing
