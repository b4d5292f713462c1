/*
 * Drives a car through two tunnel entrances, an exit and an unrelated zone, checking that its
 * listed objects and the parent's box collider go off and come back. The zones stand in this order
 * along z, so the calls to driveTo must use rising values. State carries over from one stretch to
 * the next.
 */
#include "traffic/TunnelTrafficControl.hpp"
#include "traffic_fixture.hpp"

namespace tv::testing {
namespace {

class TunnelTrafficControlTest : public TrafficTest {
  protected:
    TunnelTrafficControlTest() {
        box("TunnelIn1", {0, 0, 20}, {10, 4, 1}, tags::tunnelStart, true);
        box("TunnelIn2", {0, 0, 40}, {10, 4, 1}, tags::tunnelStart, true);
        box("TunnelOut", {0, 0, 60}, {10, 4, 1}, tags::tunnelExit, true);
        box("Sign", {0, 0, 80}, {10, 4, 1}, "Untagged", true);
    }
    /// Moves the car to `z` in small steps, as a driver would.
    void driveTo(GameObject& car, float z) {
        // The step of 0.3 is shorter than a zone's depth of 1, so no trigger is jumped over. A
        // target behind the car does nothing, and the car may stop up to one step past it.
        while (car.transform().position().z < z) {
            car.transform().setPosition(car.transform().position() + glm::vec3(0, 0, 0.3f));
            frames(1);
        }
    }
};

TEST_F(TunnelTrafficControlTest, HidesInsideTheTunnelEvenWhenEnteredTwiceAndShowsAfterTheExit) {
    GameObject& car = box("TrafficCar", {0, 0, 0}, {2, 1.4f, 4}, tags::Traffic);
    GameObject& lights = scene().createObject("Lights", &car);
    GameObject& roof = scene().createObject("RoofBox", &car);
    BoxCollider& roofBox = roof.addComponent<BoxCollider>(glm::vec3(2, 0.3f, 3), glm::vec3(0, 0.9f, 0));
    auto& tunnel = car.addComponent<TunnelTrafficControl>();
    tunnel.myObjects = {&lights, &roof};
    tunnel.parentObj = &roof;

    // At 24 the rear of the 4 long car is at 22, already beyond the zone's end at 20.5, so leaving
    // the entrance trigger must not show the objects again.
    driveTo(car, 24);
    EXPECT_FALSE(lights.activeSelf());
    EXPECT_FALSE(roof.activeSelf());
    EXPECT_FALSE(roofBox.enabled());
    driveTo(car, 44);  // a second entrance keeps everything hidden
    EXPECT_FALSE(lights.activeSelf());
    EXPECT_FALSE(roofBox.enabled());
    driveTo(car, 64);
    EXPECT_TRUE(lights.activeSelf());
    EXPECT_TRUE(roof.activeSelf());
    EXPECT_TRUE(roofBox.enabled());
    driveTo(car, 84);  // other zones change nothing
    EXPECT_TRUE(lights.activeSelf());
}

TEST_F(TunnelTrafficControlTest, AParentWithoutABoxColliderStillHasItsObjectsHiddenAndShown) {
    GameObject& car = box("TrafficCar", {0, 0, 0}, {2, 1.4f, 4}, tags::Traffic);
    GameObject& parent = scene().createObject("Plain");
    GameObject& lights = scene().createObject("Lights", &car);
    auto& tunnel = car.addComponent<TunnelTrafficControl>();
    // The empty entry must be skipped without keeping the lights from being switched.
    tunnel.myObjects = {&lights, nullptr};
    tunnel.parentObj = &parent;
    driveTo(car, 24);
    EXPECT_FALSE(lights.activeSelf());
    driveTo(car, 64);
    EXPECT_TRUE(lights.activeSelf());
}

}  // namespace
}  // namespace tv::testing
