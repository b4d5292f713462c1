/*
 * Moves cars through two trigger markers and reads the counter that each crossing should raise.
 * Markers stand at z 20 and 40, wide enough for three cars side by side. The drives run in order
 * and continue from one another, so no marker is crossed twice.
 */
#include "traffic/DistanceIncrementPoint.hpp"
#include "circuit/CarPositioning.hpp"
#include "traffic_fixture.hpp"

namespace tv::testing {
namespace {

class DistanceIncrementPointTest : public TrafficTest {
  protected:
    DistanceIncrementPointTest() {
        for (float z : {20.0f, 40.0f})
            box("Marker", {0, 0, z}, {12, 4, 1}, "Untagged", true).addComponent<DistanceIncrementPoint>();
    }
    GameObject& car(const char* tag, float x, bool counted = true) {
        GameObject& c = box("Car", {x, 0, 0}, {2, 1.4f, 4}, tag);
        if (counted)
            c.addComponent<CarPositioning>();
        return c;
    }
    void driveAll(std::initializer_list<GameObject*> cars, float fromZ, float toZ) {
        // Steps of 0.3 are shorter than the marker's depth of 1, so a car overlaps it for several
        // frames, yet the count must rise by one, not once per frame.
        for (float z = fromZ; z < toZ; z += 0.3f) {
            for (GameObject* c : cars)
                c->transform().setPosition({c->transform().position().x, 0, z});
            frames(1);
        }
    }
};

TEST_F(DistanceIncrementPointTest, RaisesTheCounterOfEachTrafficCarThatPassesByOne) {
    GameObject& traffic = car(tags::Traffic, 0);
    GameObject& player = car(tags::Player, 3);
    GameObject& uncounted = car(tags::Traffic, -3, false);  // no counter: passes unremarked
    driveAll({&traffic, &player, &uncounted}, 0, 30);
    EXPECT_EQ(traffic.getComponent<CarPositioning>()->i, 1);
    driveAll({&traffic, &player, &uncounted}, 30, 50);
    EXPECT_EQ(traffic.getComponent<CarPositioning>()->i, 2);
    EXPECT_EQ(player.getComponent<CarPositioning>()->i, 0);
}

}  // namespace
}  // namespace tv::testing
