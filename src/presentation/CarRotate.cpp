/*
 * Stepping changes one shared index, and the per-frame update acts on the car it selects. A step
 * wraps the index, then relabels and turns the other cars side-on, leaving the chosen car's angle
 * for the update to carry on from. The update eases the holder towards a goal measured from the
 * position recorded at start, so start must run first.
 */
#include "presentation/CarRotate.hpp"

#include <algorithm>
#include <string>

#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"

namespace tv {
namespace {

// The showroom keeps the car on show this far ahead of where the camera's holder started.
constexpr float kShowDistance = 50;
// How quickly the holder closes in on its place, per second.
constexpr float kFollowRate = 10;
// Cars not on show stand side-on to the camera.
constexpr glm::vec3 kSideOn{0, 270, 0};

}  // namespace

void CarRotate::describe(TypeBuilder<CarRotate>& t) {
    t.field("rotateSpeed", &CarRotate::rotateSpeed)
        .field("CarNameUI", &CarRotate::CarNameUI)
        .field("root", &CarRotate::root)
        .field("cars", &CarRotate::cars);
    t.reading("currentCar", &CarRotate::current);
    t.op("Left", &CarRotate::Left)
        .op("Right", &CarRotate::Right)
        .op("ActiveCurrentCar", &CarRotate::ActiveCurrentCar);
}

void CarRotate::start() {
    if (GameObject* holder = root.get())
        rootStart = holder->transform().position();
}

void CarRotate::Left() {
    step(1);
}

void CarRotate::Right() {
    step(-1);
}

void CarRotate::step(int by) {
    const int count = static_cast<int>(cars.size());
    if (count == 0)
        return;
    // The remainder of a negative number is negative in C++, so count is added before the second
    // one: with 3 cars, stepping -1 from 0 gives -1, then 2.
    currentCar = ((currentCar + by) % count + count) % count;
    ActiveCurrentCar(currentCar);
}

void CarRotate::ActiveCurrentCar(int /*unused*/) {
    for (std::size_t i = 0; i < cars.size(); ++i) {
        if (static_cast<int>(i) == currentCar) {
            if (Text* name = CarNameUI.get())
                name->setText("Vehcile " + std::to_string(currentCar + 1));
        } else if (GameObject* car = cars[i].get()) {
            car->transform().setEulerAngles(kSideOn);
        }
    }
}

void CarRotate::update() {
    if (currentCar < 0 || currentCar >= static_cast<int>(cars.size()))
        return;
    GameObject* car = cars[static_cast<std::size_t>(currentCar)].get();
    if (!car)
        return;
    const float dt = time().deltaTime;
    car->transform().rotate({0, rotateSpeed * dt, 0});
    if (GameObject* holder = root.get()) {
        // Only z depends on the car: a holder started at z 5 and a car at z 80 give a goal of z
        // 35.
        const glm::vec3 goal = rootStart + glm::vec3(0, 0, car->transform().position().z - kShowDistance);
        // Capped at 1 so that a frame longer than 0.1 s lands on the goal instead of overshooting.
        const float blend = std::min(kFollowRate * dt, 1.0f);
        Transform& place = holder->transform();
        place.setPosition(glm::mix(place.position(), goal, blend));
    }
}

}  // namespace tv
