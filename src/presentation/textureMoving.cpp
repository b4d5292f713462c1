#include "presentation/textureMoving.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/material.hpp"
#include "platform/core/time.hpp"

namespace tv {

void textureMoving::describe(TypeBuilder<textureMoving>& t) {
    t.field("horizontalScrollSpeed", &textureMoving::horizontalScrollSpeed)
        .field("verticalScrollSpeed", &textureMoving::verticalScrollSpeed);
    t.reading("scroll", &textureMoving::scrolling);
    t.op("DoActivateTrigger", &textureMoving::DoActivateTrigger);
}

void textureMoving::start() {
    surface = gameObject().getComponent<MeshRenderer>();
}

void textureMoving::fixedUpdate() {
    MeshRenderer* renderer = surface.get();
    if (!scroll || !renderer)
        return;
    // The offset follows the clock itself, not a sum of steps: it never drifts from the game's time.
    const double now = time().fixedTime;
    renderer->material().textureOffset = {static_cast<float>(now * horizontalScrollSpeed),
                                          static_cast<float>(now * verticalScrollSpeed)};
}

}  // namespace tv
