#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.hpp"
#include "platform/ui/text.hpp"

namespace tv {

/// A showroom that steps through a row of cars: the car on show turns slowly on the spot, the
/// others stand side-on, and `root` (the camera's holder) glides along the row to the car on show.
/// Left and Right step through the row, wrapping round at either end, and name the car on show
/// "Vehcile " with its number counted from 1.
class CarRotate : public Behaviour<CarRotate> {
  public:
    static constexpr const char* kTypeName = "CarRotate";
    static void describe(TypeBuilder<CarRotate>& t);

    void start() override;
    void update() override;

    /// The next car; after the last one comes the first.
    void Left();
    /// The previous car; before the first one comes the last.
    void Right();
    /// Stands the other cars side-on and names the car on show (`unused` is not read: the car on
    /// show is the one stepped to).
    void ActiveCurrentCar(int unused);

    /// Index of the car on show in `cars`, 0 .. cars.size() − 1.
    int current() const { return currentCar; }

    float rotateSpeed = 10;             ///< degrees per second of game time the car on show turns
    Ref<Text> CarNameUI;                ///< shows "Vehcile " and the number of the car on show
    Ref<GameObject> root;               ///< moved along with the car on show (holds the camera)
    std::vector<Ref<GameObject>> cars;  ///< the row of cars, in the order Left steps through them

  private:
    /// Steps `by` cars on (±1), wrapping round at the ends of the row.
    void step(int by);

    int currentCar = 0;
    glm::vec3 rootStart{0};  ///< where `root` stood when the showroom started
};

}  // namespace tv
