/*
 * Circles a camera round a target with the OrbitDrag and OrbitView helpers. awake records the
 * placed view as rest, each enable copies rest into view and lets go of any drag, and lateUpdate
 * turns the frame's input into a new placement.
 */
#include "presentation/GarageOrbitCamera.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/surface/platform.hpp"

namespace tv {

void GarageOrbitCamera::describe(TypeBuilder<GarageOrbitCamera>& t) {
    t.field("target", &GarageOrbitCamera::target)
        .field("lookHeight", &GarageOrbitCamera::lookHeight)
        .field("degreesPerPixel", &GarageOrbitCamera::degreesPerPixel)
        .field("stickSpeed", &GarageOrbitCamera::stickSpeed)
        .field("minPitch", &GarageOrbitCamera::minPitch)
        .field("maxPitch", &GarageOrbitCamera::maxPitch)
        .field("glide", &GarageOrbitCamera::glide);
    t.reading("yaw", &GarageOrbitCamera::yaw).reading("pitch", &GarageOrbitCamera::pitch);
}

glm::vec3 GarageOrbitCamera::pivot() const {
    const GameObject* object = target.get();
    // With no target the camera's own position stands in, which leaves awake a zero offset to
    // measure.
    const glm::vec3 world =
        object ? object->transform().position() + glm::vec3(0, lookHeight, 0) : transform().position();
    // OrbitView places the camera by its local position, so the world point must be in the
    // parent's space too.
    const Transform* parent = transform().parent();
    return parent ? parent->inverseTransformPoint(world) : world;
}

void GarageOrbitCamera::awake() {
    // The scene's placement of the camera is the view it opens on.
    rest = OrbitView::looking(transform().localPosition(), pivot());
}

void GarageOrbitCamera::onEnable() {
    view = rest;
    drag.release();
}

void GarageOrbitCamera::lateUpdate() {
    if (!target)
        return;
    const float dt = time().unscaledDeltaTime;
    const glm::vec2 pixels = drag.read(platform().input, platform().ui, stickSpeed, dt);
    view.turn(pixels, drag.dragging(), {degreesPerPixel, minPitch, maxPitch, glide}, dt);
    // The pivot is worked out afresh each frame, so the camera follows a moving target.
    view.place(transform(), pivot());
}

}  // namespace tv
