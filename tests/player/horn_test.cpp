/*
 * Pressing the horn must sound for two seconds and, in one-way levels, push aside the traffic car
 * ahead. The fixture adds a horn button to the level's canvas as the scene is built, and the tests
 * call its script directly. For the pushes the player's car is frozen far from the origin and a
 * traffic car is set in front of it, so a change in that car's position can be put down to the
 * horn.
 */
#include "platform/audio/audio_source.hpp"
#include "player/Horn_script.hpp"
#include "player/NewRayCast.hpp"
#include "support/level_fixture.hpp"

namespace tv::testing {
namespace {

class Horn : public LevelTest {
  protected:
    Horn() {
        options.extra = [](Scene& s, GameMangerScript&) {
            GameObject& button = s.createObject("HornButton", s.findPath("RCCCanvas"));
            button.addComponent<RectTransform>().place({1, 0.5f}, {-100, 0}, {120, 120});
            button.addComponent<Image>();
            button.addComponent<Button>();
            auto& sound = button.addComponent<AudioSource>();
            sound.clip = "horn";
            // Keeps the source silent until a press, so isPlaying in the tests can only come from
            // the horn.
            sound.playOnAwake = false;
            button.addComponent<Horn_script>();
        };
    }
    Horn_script& horn() { return *object("RCCCanvas/HornButton").getComponent<Horn_script>(); }
    /// A traffic car tagged `tag` standing `ahead` units in front of the held player's car. The
    /// push blends positions as vectors from the scene origin, so it points the intended way only
    /// far from the origin, where the levels' roads lie.
    GameObject& carAhead(const char* tag, float ahead = 10) {
        Rigidbody* body = player()->getComponent<Rigidbody>();
        body->setUseGravity(false);
        // Frozen, with gravity off, so the player's car keeps pointing at the target while time is
        // stepped.
        body->setConstraints(kFreezeAll);
        // The vector has length 1, so the car lands 2000 units out, near (-923, 1, -1774).
        body->teleport(glm::vec3(-0.4617f, 0, -0.887f) * 2000.0f + glm::vec3(0, 1, 0),
                       eulerToQuat({0, kRoadHeading, 0}));
        player()->getComponent<CheckPlayerDirection>()->setEnabled(false);
        GameObject& car = scene().createObject(std::string("Car_") + tag);
        car.setTag(tag);
        car.setLayer(gameLayers::Traffic);
        // Read after the teleport, so the car stands ahead of the new place. A second call repeats
        // the same pose and leaves earlier cars lined up too.
        car.transform().setPosition(player()->transform().position() +
                                    player()->transform().forward() * ahead);
        car.addComponent<BoxCollider>(glm::vec3(1.8f, 1.4f, 4));
        return car;
    }
};

TEST_F(Horn, APressSoundsForTwoSecondsAndTheEarliestEndWins) {
    loadRunningLevel();
    horn().HornOn();
    EXPECT_TRUE(horn().horn);
    EXPECT_TRUE(horn().hornsound->isPlaying());
    EXPECT_TRUE(engine.log().contains("True"));
    step(1.5f, 0.01f);
    // Pressed at 1.5 s, which does not extend the first press: the horn is still on at 1.95 s and
    // off at 2.05 s.
    horn().HornOn();
    step(0.45f, 0.01f);
    EXPECT_TRUE(horn().horn);
    step(0.1f, 0.01f);
    EXPECT_FALSE(horn().horn) << "ended by the first press's clearing at 2 s";
    EXPECT_FALSE(horn().hornsound->isPlaying());
    EXPECT_TRUE(engine.log().contains("hornoff"));
    // The third press comes at 2.05 s. The second one's clearing falls at 3.5 s, before the check
    // at 3.65 s, while its own would come only at 4.05 s.
    horn().HornOn();
    step(1.6f, 0.01f);
    EXPECT_FALSE(horn().horn) << "the second press's clearing, 2 s after it, ends the third";
}

TEST_F(Horn, InOneWayLevelsTrafficAheadIsPushedAsideByItsTag) {
    struct Case {
        const char* tag;
        float dx;  ///< sign of the push along x; z always goes negative
    };
    for (const Case& c : {Case{"Traffic", 1}, Case{"left", -1}}) {
        SCOPED_TRACE(c.tag);
        loadRunningLevel();
        GameObject& car = carAhead(c.tag);
        const glm::vec3 before = car.transform().position();
        horn().HornOn();
        step(0.5f);
        const glm::vec3 moved = car.transform().position() - before;
        // Multiplying by the expected sign lets one check serve both ways: a move of -0.4 with dx
        // -1 gives 0.4.
        EXPECT_GT(moved.x * c.dx, 0.3f);
        EXPECT_LT(moved.z, -0.3f);
        EXPECT_TRUE(engine.log().contains("hitting"));
        EXPECT_TRUE(engine.log().contains("trigerring"));
        // The comma runs step(2) first and then reads the position, 2.5 s after the press, when
        // the horn has ended.
        const glm::vec3 whenSilent = (step(2), car.transform().position());
        step(0.5f);
        EXPECT_EQ(car.transform().position(), whenSilent) << "the push stops with the horn";
    }
}

TEST_F(Horn, OutsideOneWayLevelsTheHornOnlySounds) {
    loadLevel(scenes::TwoWayLevel1, 3, keys::TwoWayLevels);
    // The level is loaded without loadRunningLevel here, so the test lets time pass itself before
    // it places the car.
    step(4.4f);
    GameObject& car = carAhead("Traffic");
    const glm::vec3 before = car.transform().position();
    horn().HornOn();
    EXPECT_TRUE(horn().hornsound->isPlaying());
    step(0.5f);
    EXPECT_EQ(car.transform().position(), before);
    EXPECT_FALSE(player()->getComponent<NewRayCast>()->hornchk);
}

TEST_F(Horn, TrafficOutOfReachOrOffTheTrafficLayerStays) {
    loadRunningLevel();
    GameObject& far = carAhead("Traffic", NewRayCast::kReach + 5);
    // At the distance where the one-way test sees a push, so only the layer can keep this car
    // still.
    GameObject& other = carAhead("Traffic", 10);
    other.setLayer(gameLayers::Ground);
    const glm::vec3 farBefore = far.transform().position(), otherBefore = other.transform().position();
    horn().HornOn();
    step(0.5f);
    EXPECT_EQ(far.transform().position(), farBefore);
    EXPECT_EQ(other.transform().position(), otherBefore);
}

}  // namespace
}  // namespace tv::testing
