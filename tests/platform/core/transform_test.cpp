#include <functional>

#include <glm/gtc/epsilon.hpp>

#include "core_fixture.hpp"
#include "platform/core/math.hpp"

namespace tv::testing {
namespace {

void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(EulerAngles, AreReportedInZeroTo360) {
    struct Case {
        glm::vec3 in, out;
    };
    const Case cases[] = {
        {{0, 207.5f, 0}, {0, 207.5f, 0}}, {{0, -90, 0}, {0, 270, 0}}, {{0, 360, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},     {{-10, 0, 0}, {350, 0, 0}}, {{0, 0, -150}, {0, 0, 210}},
        {{45, 170, 245}, {45, 170, 245}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.x + c.in.y * 1000 + c.in.z * 1e6f);
        glm::vec3 got = quatToEuler(eulerToQuat(c.in));
        for (int i = 0; i < 3; ++i) {
            // 360 and 0 are the same angle; the report must use 0.
            EXPECT_GE(got[i], 0.0f);
            EXPECT_LT(got[i], 360.0f);
        }
        expectNear(got, c.out, 2e-3f);
    }
}

TEST(EulerAngles, ApplyZThenXThenY) {
    // Roll 90 about z turns right (+x) into up; then yaw 90 about y turns forward into +x.
    const glm::quat q = eulerToQuat({0, 90, 90});
    expectNear(q * glm::vec3(1, 0, 0), {0, 1, 0});
    expectNear(q * glm::vec3(0, 0, 1), {1, 0, 0});
    // Pitch 90 about x first, then yaw 90: forward goes down, then stays down.
    expectNear(eulerToQuat({90, 90, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
}

TEST(Heading, FollowsTheForwardDirection) {
    EXPECT_NEAR(headingOf({0, 0, 1}), 0, 1e-4);
    EXPECT_NEAR(headingOf({1, 0, 0}), 90, 1e-4);
    EXPECT_NEAR(headingOf({0, 0, -1}), 180, 1e-4);
    EXPECT_NEAR(headingOf({-1, 0, 0}), 270, 1e-4);
    // The nitro push points along heading about 207.5.
    EXPECT_NEAR(headingOf({-12, 0, -23}), 207.55, 0.05);
}

TEST_F(EngineTest, ChildrenFollowTheirParentsPlacement) {
    GameObject& car = scene().createObject("Car");
    GameObject& wheel = scene().createObject("Wheel", &car);
    wheel.transform().setLocalPosition({1, 0, 2});
    car.transform().setPosition({10, 0, 0});
    car.transform().setEulerAngles({0, 90, 0});
    expectNear(wheel.transform().position(), {12, 0, -1});
    EXPECT_NEAR(wheel.transform().heading(), 90, 1e-3);
    wheel.transform().setPosition({0, 0, 0});
    expectNear(wheel.transform().localPosition(), {0, 0, -10});
    expectNear(car.transform().inverseTransformPoint({12, 0, -1}), {1, 0, 2});
}

TEST_F(EngineTest, ReparentingKeepsTheWorldPlacementWhenAsked) {
    GameObject& a = scene().createObject("A");
    GameObject& b = scene().createObject("B");
    a.transform().setPosition({5, 0, 0});
    b.transform().setPosition({1, 1, 1});
    b.setParent(&a);
    expectNear(b.transform().position(), {1, 1, 1});
    expectNear(b.transform().localPosition(), {-4, 1, 1});
    b.setParent(nullptr, false);
    expectNear(b.transform().position(), {-4, 1, 1});
}

// Physics follows moved objects by their change counts: every move up the chain must show below,
// however often the chain was moved without anybody reading a world value in between.
TEST_F(EngineTest, ChangeCountsSeeEveryMoveUpTheChainAndEveryNewParent) {
    GameObject& car = scene().createObject("Car");
    GameObject& body = scene().createObject("Body", &car);
    GameObject& mesh = scene().createObject("Mesh", &body);
    uint32_t seen = mesh.transform().changeCount();
    for (int i = 1; i <= 3; ++i) {
        car.transform().setPosition({static_cast<float>(i), 0, 0});  // the subtree is dirty after the first
        EXPECT_NE(mesh.transform().changeCount(), seen) << "move " << i;
        seen = mesh.transform().changeCount();
    }
    expectNear(mesh.transform().position(), {3, 0, 0});
    const uint32_t clean = mesh.transform().changeCount();
    EXPECT_EQ(mesh.transform().changeCount(), clean) << "reading changes nothing";

    // A new parent whose own counts add up to less than the old chain's still moves the count on.
    GameObject& fresh = scene().createObject("Fresh");
    const uint32_t before = body.transform().changeCount();
    body.setParent(&fresh, false);
    EXPECT_NE(body.transform().changeCount(), before);
    EXPECT_NE(mesh.transform().changeCount(), clean);
    expectNear(mesh.transform().position(), {0, 0, 0});
}

// A move skips the children once they are all stale; every read of any of them, in any order and
// between any moves, must still see the latest placement up the chain (or one joining meanwhile).
TEST_F(EngineTest, WorldValuesFollowEveryMoveWhateverWasReadInBetween) {
    GameObject& car = scene().createObject("Car");
    GameObject& left = scene().createObject("Left", &car);
    GameObject& right = scene().createObject("Right", &car);
    GameObject& hub = scene().createObject("Hub", &right);
    left.transform().setLocalPosition({-1, 0, 0});
    right.transform().setLocalPosition({1, 0, 0});
    hub.transform().setLocalPosition({0, 1, 0});
    GameObject& loose = scene().createObject("Loose");
    loose.transform().setPosition({0, 0, 7});
    expectNear(loose.transform().position(), {0, 0, 7});  // up to date before it joins

    // Which objects are read after each move: none, one child, the grandchild alone, all.
    const std::vector<std::vector<GameObject*>> readsAfterMove = {
        {}, {}, {&left}, {&hub}, {}, {&right, &hub}, {&left, &right, &hub}, {&hub}, {}, {&left},
    };
    for (std::size_t i = 0; i < readsAfterMove.size(); ++i) {
        SCOPED_TRACE(i);
        const float z = static_cast<float>(i + 1) * 10;
        car.transform().setPosition({0, 0, z});
        if (i == 4)
            loose.setParent(&car, false);  // joins a car whose children are all stale
        for (GameObject* o : readsAfterMove[i])
            (void)o->transform().position();
        expectNear(left.transform().position(), {-1, 0, z});
        expectNear(right.transform().position(), {1, 0, z});
        expectNear(hub.transform().position(), {1, 1, z});
        if (i >= 4)
            expectNear(loose.transform().position(), {0, 0, z + 7});
        // Reading the children above left them up to date: move once more without reading.
        car.transform().setPosition({0, 0, z + 1});
        car.transform().setPosition({0, 0, z});
    }
}

// World matrices are built only when asked for, after the position and rotation they come from:
// a matrix read after any mix of moves and position reads must agree with those values, at the top
// of the hierarchy and below it, and after the object changes parents.
TEST_F(EngineTest, WorldMatricesAgreeWithTheLatestPlacementWhenFinallyAsked) {
    GameObject& car = scene().createObject("Car");
    GameObject& wheel = scene().createObject("Wheel", &car);
    GameObject& hub = scene().createObject("Hub", &wheel);
    wheel.transform().setLocalPosition({1, 0, 2});
    hub.transform().setLocalPosition({0, 0.5f, 0});
    const auto expectMatrixAgrees = [](const GameObject& o) {
        const glm::mat4& m = o.transform().localToWorld();
        expectNear(glm::vec3(m[3]), o.transform().position());
        expectNear(glm::vec3(m * glm::vec4(0, 0, 1, 0)), o.transform().forward());
        expectNear(o.transform().transformPoint({0, 1, 0}), o.transform().position() + o.transform().up());
    };
    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"car moved, nothing read",
         [&] {
             car.transform().setPosition({5, 0, 0});
         }},
        {"car turned, hub position read",
         [&] {
             car.transform().setEulerAngles({0, 90, 0});
             (void)hub.transform().position();
         }},
        {"car read as a matrix, then moved",
         [&] {
             (void)car.transform().localToWorld();
             car.transform().setPositionAndRotation({0, 0, 9}, eulerToQuat({0, 45, 0}));
         }},
        {"wheel moved under a read car",
         [&] {
             (void)car.transform().position();
             wheel.transform().setLocalPosition({-1, 0, 2});
         }},
        {"hub lifted to the top", [&] { hub.setParent(nullptr, true); }},
        {"hub moved at the top",
         [&] {
             hub.transform().setPosition({2, 2, 2});
         }},
        {"hub back under the wheel", [&] { hub.setParent(&wheel, false); }},
        {"car moved after the hub's matrix was read",
         [&] {
             (void)hub.transform().localToWorld();
             car.transform().setPosition({-3, 1, 4});
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        for (const GameObject* o : {&hub, &car, &wheel})
            expectMatrixAgrees(*o);
    }
    expectNear(hub.transform().position(), car.transform().transformPoint(wheel.transform().localPosition() +
                                                                          hub.transform().localPosition()));
}

// Under groups at the origin the world values are taken straight from the local ones; once a group
// moves, turns or scales, and again once it is back, every object under it must follow.
TEST_F(EngineTest, ObjectsUnderGroupsAtTheOriginFollowTheGroupsWhenTheyMoveAndReturn) {
    GameObject& level = scene().createObject("Level");
    GameObject& group = scene().createObject("Group", &level);
    GameObject& car = scene().createObject("Car", &group);
    GameObject& wheel = scene().createObject("Wheel", &car);
    GameObject& marker = scene().createObject("Marker", &group);
    car.transform().setLocalPosition({2, 0, 5});
    car.transform().setLocalEulerAngles({0, 90, 0});
    wheel.transform().setLocalPosition({0, 0, 1});
    struct Step {
        const char* name;
        GameObject* moved;
        glm::vec3 position, degrees, scale;
        glm::vec3 carAt, wheelAt;
        float carHeading;
    };
    const Step steps[] = {
        {"all at the origin", &level, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {2, 0, 5}, {3, 0, 5}, 90},
        {"the level moved", &level, {10, 0, 0}, {0, 0, 0}, {1, 1, 1}, {12, 0, 5}, {13, 0, 5}, 90},
        {"the level back", &level, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {2, 0, 5}, {3, 0, 5}, 90},
        {"the group turned", &group, {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {5, 0, -2}, {5, 0, -3}, 180},
        {"the group scaled", &group, {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {4, 0, 10}, {6, 0, 10}, 90},
        {"the group back", &group, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {2, 0, 5}, {3, 0, 5}, 90},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.moved->transform().setLocalPosition(s.position);
        s.moved->transform().setLocalEulerAngles(s.degrees);
        s.moved->transform().setLocalScale(s.scale);
        expectNear(car.transform().position(), s.carAt);
        expectNear(wheel.transform().position(), s.wheelAt);
        expectNear(glm::vec3(car.transform().localToWorld()[3]), s.carAt);
        expectNear(car.transform().transformPoint({0, 0, 1}), s.wheelAt);
        EXPECT_NEAR(car.transform().heading(), s.carHeading, 1e-2);
        // Placed in world terms under the group, it lands there whatever the group's placement.
        marker.transform().setPositionAndRotation({7, 1, 7}, eulerToQuat({0, 30, 0}));
        expectNear(marker.transform().position(), {7, 1, 7});
        EXPECT_NEAR(marker.transform().heading(), 30, 1e-2);
    }
}

// The combined setter undoes the parent by rotation and scale when it can, by a full inverse when
// the parent's scale is uneven; both must land the child where asked.
TEST_F(EngineTest, PositionAndRotationLandWhereAskedUnderAnyParent) {
    struct Case {
        const char* name;
        glm::vec3 parentScale;
        glm::vec3 grandScale;
    };
    const Case cases[] = {{"unit", glm::vec3(1), glm::vec3(1)},
                          {"uniform", glm::vec3(2.5f), glm::vec3(0.5f)},
                          {"uneven", glm::vec3(1, 3, 0.5f), glm::vec3(1)},
                          {"uneven above", glm::vec3(2), glm::vec3(1, 2, 3)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& grand = scene().createObject("Grand");
        grand.transform().setPosition({3, -1, 7});
        grand.transform().setEulerAngles({0, 30, 0});
        grand.transform().setLocalScale(c.grandScale);
        GameObject& parent = scene().createObject("Parent", &grand);
        parent.transform().setLocalPosition({1, 2, 3});
        parent.transform().setLocalEulerAngles({10, 40, 5});
        parent.transform().setLocalScale(c.parentScale);
        GameObject& child = scene().createObject("Child", &parent);
        const glm::vec3 at(-4, 5, 9);
        const glm::quat turn = eulerToQuat({0, 200, 0});
        child.transform().setPositionAndRotation(at, turn);
        expectNear(child.transform().position(), at);
        expectNear(parent.transform().inverseTransformPoint(at), child.transform().localPosition());
        EXPECT_NEAR(child.transform().heading(), 200, 1e-2);
    }
}

TEST(VectorSlerp, TurnsByAngleAndScalesLinearly) {
    // Pushing a car at (0,0,100) toward (50,0,50) by a small factor moves it a little along the arc.
    const glm::vec3 from(0, 0, 100), to(50, 0, 50);
    const glm::vec3 mid = slerpVectors(from, to, 0.5f);
    EXPECT_NEAR(glm::length(mid), (100 + glm::length(to)) / 2, 1e-3);
    EXPECT_NEAR(headingOf(mid), 22.5, 1e-3);
    expectNear(slerpVectors(from, to, 0), from);
    expectNear(slerpVectors(from, to, 2), to);  // factor clamped
}

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(roundHalfToEven(12.5), 12);
    EXPECT_EQ(roundHalfToEven(13.5), 14);
    EXPECT_EQ(roundHalfToEven(99.5), 100);
    EXPECT_EQ(roundHalfToEven(100.5), 100);
    EXPECT_EQ(roundHalfToEven(-2.5), -2);
}

}  // namespace
}  // namespace tv::testing
