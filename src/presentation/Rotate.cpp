#include "presentation/Rotate.hpp"

#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/surface/platform.hpp"

namespace tv {

void Rotate::describe(TypeBuilder<Rotate>& t) {
    t.field("speed", &Rotate::speed);
    t.op("Main", &Rotate::Main);
}

void Rotate::start() {
    // One draw per object from the run's seeded source: a replay starts every copy where it did.
    transform().rotate(speed * platform().random.value());
}

void Rotate::update() {
    transform().rotate(speed * time().deltaTime);
}

}  // namespace tv
