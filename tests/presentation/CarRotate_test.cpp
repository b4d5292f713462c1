// The showroom: stepping through its row of cars, naming the car on show, turning it, and
// carrying the camera's holder along.
#include "presentation/CarRotate.hpp"
#include "platform/core/math.hpp"
#include "support/game_fixture.hpp"

namespace tv::testing {
namespace {

class CarRotateTest : public GameTest {
  protected:
    /// Three cars in a row along z from 50, 12 apart, and a holder at (4, 2, 0).
    CarRotate& build(int count = 3) {
        CarRotate* room = nullptr;
        load("Showroom", [&](Scene& s) {
            room = &s.createObject("Showroom").addComponent<CarRotate>();
            room->CarNameUI = &s.createObject("CarName").addComponent<Text>();
            GameObject& holder = s.createObject("Holder");
            holder.transform().setPosition({4, 2, 0});
            room->root = &holder;
            for (int i = 0; i < count; ++i) {
                GameObject& car = s.createObject("Car" + std::to_string(i));
                car.transform().setPosition({0, 0, 50 + 12.0f * i});
                room->cars.push_back(&car);
            }
        });
        engine.runFrame(0);  // started, nothing moved yet
        return *room;
    }
    std::string label(const CarRotate& room) { return room.CarNameUI->text(); }
    glm::vec3 angles(const CarRotate& room, int car) {
        return room.cars[static_cast<std::size_t>(car)]->transform().eulerAngles();
    }
};

TEST_F(CarRotateTest, LeftFromTheLastCarWrapsToTheFirstAndRightFromTheFirstWrapsToTheLast) {
    CarRotate& room = build();
    EXPECT_EQ(room.current(), 0);
    room.Left();
    room.Left();
    EXPECT_EQ(room.current(), 2);
    EXPECT_EQ(label(room), "Vehcile 3");
    room.Left();
    EXPECT_EQ(room.current(), 0);
    EXPECT_EQ(label(room), "Vehcile 1");
    room.Right();
    EXPECT_EQ(room.current(), 2);
    EXPECT_EQ(label(room), "Vehcile 3");
}

TEST_F(CarRotateTest, TheCarsNotOnShowStandSideOnAndTheCarOnShowKeepsItsTurn) {
    CarRotate& room = build();
    room.cars[1]->transform().setEulerAngles({0, 40, 0});
    room.Left();  // car 1 on show
    for (int car : {0, 2}) {
        const glm::vec3 a = angles(room, car);
        EXPECT_NEAR(a.y, 270, 1e-3) << car;
        EXPECT_NEAR(a.x, 0, 1e-3) << car;
    }
    EXPECT_NEAR(angles(room, 1).y, 40, 1e-3);
    room.ActiveCurrentCar(7);  // its argument does not choose the car
    EXPECT_EQ(room.current(), 1);
    EXPECT_EQ(label(room), "Vehcile 2");
}

TEST_F(CarRotateTest, TheCarOnShowTurnsAtItsSpeedAndTheHolderGlidesToFiftyBeforeIt) {
    CarRotate& room = build();
    room.rotateSpeed = 30;
    room.Left();
    room.Left();  // car 2, at z 74, side-on since the first step
    step(1);
    EXPECT_NEAR(angles(room, 2).y, 270 + 30, 1e-3);
    EXPECT_NEAR(angles(room, 0).y, 270, 1e-3) << "only the car on show turns";
    const glm::vec3 goal{4, 2, 74 - 50};
    EXPECT_LT(glm::length(room.root->transform().position() - goal), 1e-3);

    // One frame closes a tenth of a second's share of the way: 10 × dt of it.
    room.Right();  // car 1, at z 62: the goal moves to z 12
    const glm::vec3 from = room.root->transform().position();
    engine.runFrame(0.05f);
    EXPECT_NEAR(room.root->transform().position().z, from.z + (12 - from.z) * 0.5f, 1e-3);
    // A long frame never carries it past its goal.
    engine.runFrame(0.3f);
    EXPECT_NEAR(room.root->transform().position().z, 12, 1e-3);
}

TEST_F(CarRotateTest, AnEmptyRowAndMissingPartsAreSkipped) {
    CarRotate& empty = build(0);
    empty.Left();
    empty.Right();
    step(0.1f);
    EXPECT_EQ(empty.current(), 0);

    CarRotate& room = build();
    room.CarNameUI = nullptr;
    room.root = nullptr;
    room.cars[1] = nullptr;
    room.Left();  // a car that is gone can still be the one on show
    EXPECT_EQ(room.current(), 1);
    step(0.1f);
    room.Left();
    EXPECT_EQ(room.current(), 2);
}

}  // namespace
}  // namespace tv::testing
