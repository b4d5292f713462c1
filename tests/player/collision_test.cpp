/*
 * Hand-built collisions with roadside traffic cars test the cost of a hit: the counter, the
 * sparks, the wreck's removal and the panel shown when no hits remain. The fixture makes a car
 * without a body and passes one Collision to both of the player's collision hooks, so most cases
 * need no real contact. Each test loads a level first, since the helpers work on its scene and
 * player. The last test drives into a car instead, to show that the physics delivers the same
 * report.
 */
#include "platform/physics/collision.hpp"
#include "platform/render/particle_emitter.hpp"
#include "player/PlayetCollision.hpp"
#include "support/level_fixture.hpp"
#include "traffic/TrafficController.hpp"

namespace tv::testing {
namespace {

class TrafficHits : public LevelTest {
  protected:
    /// A traffic car (its body already dropped) beside the road.
    GameObject& trafficCar(const std::string& name, const char* tag = "Traffic") {
        GameObject& car = scene().createObject(name);
        car.setTag(tag);
        car.setLayer(gameLayers::Traffic);
        car.transform().setPosition({300, 0.7f, 0});
        car.addComponent<BoxCollider>(glm::vec3(1.8f, 1.4f, 4));
        // The path holds a single waypoint 200 units along +z, which gives the controller
        // somewhere to head for.
        GameObject& path = scene().createObject(name + "Path");
        scene().createObject("P0", &path).transform().setPosition({300, 0.7f, 200});
        car.addComponent<TrafficController>().PathGroup = &path;
        return car;
    }
    /// The player's car reports that it struck `car`, as the physics step would.
    void strike(GameObject& car) {
        Collision c;
        c.collider = car.getComponent<BoxCollider>();
        c.gameObject = &car;
        // Null on a first strike, because trafficCar adds no body. A repeated strike carries the
        // body that the first one gave the car.
        c.rigidbody = car.getComponent<Rigidbody>();
        c.contacts.push_back({glm::vec3(300, 1, -2), glm::vec3(0, 0, -1), 0, nullptr, c.collider});
        // Both hooks receive the same Collision, PlayerTrigger first. The casts give the two
        // pointers one common type for the list.
        for (Component* hook : {static_cast<Component*>(player()->getComponent<PlayerTrigger>()),
                                static_cast<Component*>(player()->getComponent<PlayetCollision>())})
            hook->onCollisionEnter(c);
    }
    // Looks at root objects only and skips those already due for destruction, so sparks that have
    // run out do not count.
    int sparks() {
        int n = 0;
        for (GameObject* root : scene().roots())
            n += root->name() == "MetalSparks" && !root->destroyPending();
        return n;
    }
};

TEST_F(TrafficHits, EachCountedHitUsesUpOneHitAndThrowsTheCarAway) {
    loadRunningLevel();
    GameObject& car = trafficCar("Car1");
    step(0.1f);
    strike(car);
    // A running level starts with 5 hits, so one strike leaves 4.
    EXPECT_EQ(gm().TotalHits, 4);
    EXPECT_EQ(textAt("RCCCanvas/Hits"), "4");
    ASSERT_NE(car.getComponent<Rigidbody>(), nullptr) << "a body to throw it with";
    EXPECT_FALSE(car.getComponent<TrafficController>()->enabled()) << "it stops following its path";
    EXPECT_EQ(sparks(), 1);
    step(0.2f, 0.02f);
    EXPECT_GT(car.getComponent<Rigidbody>()->velocity().z, 1) << "knocked along +z";
    step(0.3f);
    EXPECT_EQ(sparks(), 0) << "the sparks last 0.45 s";
    EXPECT_FALSE(shown("RCCCanvas/LevelFailed"));
    // The Ref turns false once the object is destroyed. The plain reference `car` must not be used
    // after the next step.
    const Ref<GameObject> wreck(&car);
    // 0.2 + 0.3 + 2.5 brings the time since the strike to 3 s.
    step(2.5f);
    EXPECT_FALSE(wreck) << "gone 3 s after the hit";
}

TEST_F(TrafficHits, TouchingTheSameWreckAgainCostsNothingMore) {
    loadRunningLevel();
    GameObject& car = trafficCar("Car1");
    strike(car);
    strike(car);
    EXPECT_EQ(gm().TotalHits, 4);
}

TEST_F(TrafficHits, WithNoHitsLeftACrashOffersExtraHitsOrFailsTheLevel) {
    struct Case {
        int adverts;
        const char* panel;
    };
    for (const Case& c : {Case{1, "RCCCanvas/GetExtraHits"}, Case{0, "RCCCanvas/LevelFailed"},
                          Case{2, "RCCCanvas/LevelFailed"}}) {
        SCOPED_TRACE(c.adverts);
        platform().store.setInt(keys::playServicescheck, c.adverts);
        loadRunningLevel();
        // One hit is left: the first car takes it to 0 without any panel, and only the crash after
        // that brings one up.
        gm().setHits(1);
        strike(trafficCar("Car1"));
        EXPECT_EQ(gm().TotalHits, 0);
        EXPECT_FALSE(shown("RCCCanvas/GetExtraHits"));
        EXPECT_FALSE(shown("RCCCanvas/LevelFailed"));
        // This must be a different car, since striking the first wreck again would cost nothing.
        strike(trafficCar("Car2"));
        EXPECT_TRUE(shown(c.panel));
    }
}

TEST_F(TrafficHits, TrucksAndOtherBodiesAreIgnored) {
    loadRunningLevel();
    // The truck carries the same tag as a counted car, so only its name sets it apart. The other
    // two differ by tag.
    for (const auto& [name, tag] : {std::pair<std::string, const char*>{"BigTurboTruck2", "Traffic"},
                                    {"Parked", "Untagged"},
                                    {"Car", "left"}}) {
        SCOPED_TRACE(name);
        GameObject& other = trafficCar(name, tag);
        strike(other);
        EXPECT_EQ(other.getComponent<Rigidbody>(), nullptr);
        EXPECT_TRUE(other.getComponent<TrafficController>()->enabled());
        EXPECT_EQ(sparks(), 0);
        const Ref<GameObject> kept(&other);
        // Longer than the 3 s after which a struck car is removed.
        step(3.5f);
        EXPECT_TRUE(kept);
    }
    EXPECT_EQ(gm().TotalHits, 5);
}

TEST_F(TrafficHits, WhileCollidingIsSetHitsCostNothing) {
    loadRunningLevel();
    player()->getComponent<PlayerTrigger>()->Colliding = true;
    // With no hits left, a strike that counted would show a panel at once.
    gm().setHits(0);
    strike(trafficCar("Car1"));
    EXPECT_FALSE(shown("RCCCanvas/LevelFailed"));
    player()->getComponent<PlayerTrigger>()->DisableTag();
    strike(trafficCar("Car2"));
    // Either panel will do, because this test does not set the advert value that chooses between
    // them.
    EXPECT_TRUE(shown("RCCCanvas/GetExtraHits") || shown("RCCCanvas/LevelFailed"));
}

TEST_F(TrafficHits, DrivingIntoATrafficCarIsReportedByThePhysics) {
    loadRunningLevel();
    // A car parked ahead on the road, its body dropped: the player drives into it.
    GameObject& car = trafficCar("Ahead");
    const glm::vec3 ahead = player()->transform().position() + player()->transform().forward() * 12.0f;
    car.transform().setPositionAndRotation(ahead + glm::vec3(0, 0.1f, 0), player()->transform().rotation());
    // Without this the controller could drive the car off towards its waypoint at x = 300.
    car.getComponent<TrafficController>()->setEnabled(false);
    platform().driving.hold(1, 0, 0);
    // Allows at most 300 frames of 0.02 s, 6 s of driving, and stops at the first counted hit.
    for (int i = 0; i < 300 && gm().TotalHits == 5; ++i)
        step(0.02f, 0.02f);
    platform().driving.hold(0, 0, 0);
    EXPECT_EQ(gm().TotalHits, 4);
    EXPECT_NE(car.getComponent<Rigidbody>(), nullptr);
}

}  // namespace
}  // namespace tv::testing
