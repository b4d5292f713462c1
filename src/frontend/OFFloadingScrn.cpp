/*
 * Puts the cover on top of its siblings at start and schedules its own hiding.
 */
#include "frontend/OFFloadingScrn.hpp"

#include "platform/core/game_object.hpp"

namespace tv {

void OFFloadingScrn::start() {
    gameObject().setAsLastSibling();
    invoke(&OFFloadingScrn::OFF_Object, kCoverSeconds);
}

void OFFloadingScrn::OFF_Object() {
    gameObject().setActive(false);
}

}  // namespace tv
