#include "traffic/DistanceIncrementPoint.hpp"

#include "circuit/CarPositioning.hpp"
#include "platform/physics/collider.hpp"
#include "state/tags.hpp"

namespace tv {

void DistanceIncrementPoint::onTriggerEnter(Collider& other) {
    GameObject& car = other.gameObject();
    if (!car.compareTag(tags::Traffic))
        return;
    // A traffic collider without a progress counter is not a racing car: nothing to raise.
    if (CarPositioning* progress = car.getComponent<CarPositioning>())
        progress->i += 1;
}

}  // namespace tv
