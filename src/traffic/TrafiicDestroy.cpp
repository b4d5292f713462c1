/*
 * Destroys the object at or below kFloor, skipping one already pending.
 */
#include "traffic/TrafiicDestroy.hpp"

namespace tv {

void TrafiicDestroy::lateUpdate() {
    if (transform().position().y <= kFloor && !gameObject().destroyPending())
        gameObject().destroy();
}

}  // namespace tv
