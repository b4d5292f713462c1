// The spinning props and interface pictures: each turns about its own axes at its rate, by the
// frame's game time.
#include <cmath>

#include "platform/core/math.hpp"
#include "presentation/RoateObject.hpp"
#include "presentation/Rotate.hpp"
#include "presentation/UIWheelRotation.hpp"
#include "support/game_fixture.hpp"

namespace tv::testing {
namespace {

// The turn of `q` about local `axis`, degrees -180..180, for a rotation about that axis alone.
float degreesAbout(const glm::quat& q, const glm::vec3& axis) {
    const float sine = glm::dot(glm::vec3(q.x, q.y, q.z), axis);
    return glm::degrees(2 * std::atan2(sine, q.w));
}

// Degrees brought into -180..180.
float wrapSigned(float degrees) {
    const float d = wrapDegrees(degrees);
    return d > 180 ? d - 360 : d;
}

using SpinnerTest = GameTest;

TEST_F(SpinnerTest, TheDefaultRoateObjectTurnsTenDegreesASecondAboutNegativeZAndNothingAtAFrameTimeOfZero) {
    RoateObject* spinner = nullptr;
    load("Menu", [&](Scene& s) { spinner = &s.createObject("Coin").addComponent<RoateObject>(); });
    EXPECT_EQ(spinner->RotationSpeed, 10);
    step(1);
    EXPECT_NEAR(degreesAbout(spinner->transform().localRotation(), {0, 0, 1}), -10, 1e-3);

    const glm::quat before = spinner->transform().localRotation();
    engine.runFrame(0);  // a frame that takes no time
    engine.setTimeScale(0);
    step(0.5f);  // frames whose game time is 0
    EXPECT_EQ(spinner->transform().localRotation(), before);
}

TEST_F(SpinnerTest, EachSpinnerTurnsAboutItsOwnAxisWhateverItsParentsTurn) {
    UIWheelRotation* wheel = nullptr;
    RoateObject* coin = nullptr;
    load("Menu", [&](Scene& s) {
        GameObject& tilted = s.createObject("Tilted");
        tilted.transform().setEulerAngles({30, 90, 0});
        wheel = &s.createObject("Wheel", &tilted).addComponent<UIWheelRotation>();
        wheel->speed = -72;
        coin = &s.createObject("Coin", &tilted).addComponent<RoateObject>();
        coin->RotationSpeed = 45;
    });
    step(0.5f);
    EXPECT_NEAR(degreesAbout(wheel->transform().localRotation(), {0, 0, 1}), -36, 1e-3);
    EXPECT_NEAR(degreesAbout(coin->transform().localRotation(), {0, 0, 1}), -22.5f, 1e-3);
    // Nothing but the z axis turned.
    EXPECT_NEAR(wheel->transform().localRotation().x, 0, 1e-6);
    EXPECT_NEAR(wheel->transform().localRotation().y, 0, 1e-6);
}

TEST_F(SpinnerTest, TwoRotateCopiesStartAtIndependentAnglesAndThenTurnAtTheSameRate) {
    Rotate* first = nullptr;
    Rotate* second = nullptr;
    load("Menu", [&](Scene& s) {
        for (Rotate** r : {&first, &second}) {
            *r = &s.createObject("Fan").addComponent<Rotate>();
            (*r)->speed = {0, 120, 0};
        }
    });
    engine.runFrame(0);  // they start; no time passes
    const float a = degreesAbout(first->transform().localRotation(), {0, 1, 0});
    const float b = degreesAbout(second->transform().localRotation(), {0, 1, 0});
    for (float start : {a, b}) {
        EXPECT_GE(start, 0);
        EXPECT_LE(start, 120);  // speed × a draw from 0..1
    }
    EXPECT_GT(std::abs(a - b), 1e-3) << "each copy draws its own start";

    step(0.25f);
    EXPECT_NEAR(degreesAbout(first->transform().localRotation(), {0, 1, 0}), wrapSigned(a + 30), 1e-3);
    EXPECT_NEAR(degreesAbout(second->transform().localRotation(), {0, 1, 0}), wrapSigned(b + 30), 1e-3);
}

TEST_F(SpinnerTest, RotateTurnsAboutEachLocalAxisAtItsOwnRate) {
    Rotate* prop = nullptr;
    load("Menu", [&](Scene& s) {
        prop = &s.createObject("Prop").addComponent<Rotate>();
        prop->speed = {0, 0, 40};
    });
    engine.runFrame(0);
    const float start = degreesAbout(prop->transform().localRotation(), {0, 0, 1});
    step(1);
    EXPECT_NEAR(degreesAbout(prop->transform().localRotation(), {0, 0, 1}), wrapSigned(start + 40), 1e-3);
    prop->Main();  // a harmless handler: nothing changes
    EXPECT_NEAR(degreesAbout(prop->transform().localRotation(), {0, 0, 1}), wrapSigned(start + 40), 1e-3);
}

}  // namespace
}  // namespace tv::testing
