/*
 * Circles a camera round a fixed pivot and eases it back to the rest view when the showroom's
 * current car changes. Order matters in lateUpdate: it notices a new car, reads the drag, lets
 * input cancel the easing, turns the view, eases it and then places the camera.
 */
#include "presentation/ShowroomOrbitCamera.hpp"

#include <cmath>

#include "platform/core/math.hpp"
#include "platform/core/transform.hpp"
#include "platform/surface/platform.hpp"

namespace tv {
namespace {

// Signed shortest turn from `from` to `to`, degrees -180..180.
float shortestTurn(float from, float to) {
    // For headings within 0..360 the added 540 keeps fmod's argument positive. From 350 to 10 it
    // gives fmod(200, 360) - 180 = 20, the short way, not -340.
    float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
    return d < -180 ? d + 360 : d;
}

}  // namespace

void ShowroomOrbitCamera::describe(TypeBuilder<ShowroomOrbitCamera>& t) {
    t.field("showroom", &ShowroomOrbitCamera::showroom)
        .field("pivot", &ShowroomOrbitCamera::pivot)
        .field("degreesPerPixel", &ShowroomOrbitCamera::degreesPerPixel)
        .field("stickSpeed", &ShowroomOrbitCamera::stickSpeed)
        .field("minPitch", &ShowroomOrbitCamera::minPitch)
        .field("maxPitch", &ShowroomOrbitCamera::maxPitch)
        .field("glide", &ShowroomOrbitCamera::glide)
        .field("settle", &ShowroomOrbitCamera::settle);
    t.reading("yaw", &ShowroomOrbitCamera::yaw).reading("pitch", &ShowroomOrbitCamera::pitch);
}

void ShowroomOrbitCamera::awake() {
    rest = OrbitView::looking(transform().localPosition(), pivot);
}

void ShowroomOrbitCamera::onEnable() {
    view = rest;
    settling = false;
    drag.release();
}

void ShowroomOrbitCamera::lateUpdate() {
    const float dt = time().unscaledDeltaTime;
    if (const CarRotate* room = showroom.get()) {
        // shownCar is -1 until a car has been seen, so the first one starts no easing.
        if (room->current() != shownCar && shownCar >= 0)
            settling = true;
        shownCar = room->current();
    }
    const glm::vec2 pixels = drag.read(platform().input, platform().ui, stickSpeed, dt);
    if (drag.dragging() || pixels != glm::vec2(0))
        settling = false;  // the player's hand wins over the easing back
    view.turn(pixels, drag.dragging(), {degreesPerPixel, minPitch, maxPitch, glide}, dt);
    if (settling) {
        // The exponential makes the pace independent of frame rate: at settle 3, a 0.1 s frame
        // covers about 26% of the way left.
        const float share = 1 - std::exp(-settle * dt);
        // Leftover spin from a flick would otherwise go on pulling against the easing.
        view.spin = glm::vec2(0);
        view.yaw = wrapDegrees(view.yaw + shortestTurn(view.yaw, rest.yaw) * share);
        view.pitch += (rest.pitch - view.pitch) * share;
    }
    view.place(transform(), pivot);
}

}  // namespace tv
