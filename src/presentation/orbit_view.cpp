/*
 * Turns pointer and gamepad movement into an orbiting view. OrbitDrag::read follows one pointer
 * and returns the frame's movement in pixels, OrbitView::turn makes that into yaw and pitch with a
 * glide after release, and place writes the camera's local position and rotation. looking works
 * the other way, from a placed eye to yaw, pitch and distance.
 */
#include "presentation/orbit_view.hpp"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "platform/core/math.hpp"
#include "platform/core/transform.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/ui_system.hpp"

namespace tv {
namespace {

// A stick resting off centre by this much is not the player turning the view.
constexpr float kStickDeadZone = 0.2f;

// Values past the dead zone are not rescaled, so turning begins at 0.2 of full speed, not from 0.
float outsideDeadZone(float axis) {
    return std::abs(axis) < kStickDeadZone ? 0.0f : axis;
}

}  // namespace

glm::vec2 OrbitDrag::read(const Input& input, const UiSystem& ui, float stickPixelsPerSecond, float dt) {
    glm::vec2 pixels{0};
    // Stays false when the followed pointer has ended or is no longer listed, so the drag is let
    // go in both cases.
    bool stillDown = false;
    for (int i = 0; i < input.pointerCount(); ++i) {
        const Pointer& p = input.pointer(i);
        const bool ended = p.phase == PointerPhase::Ended || p.phase == PointerPhase::Cancelled;
        // The press is tested once, when it begins: whatever was under it then decides.
        if (pointerId_ == kNone && p.phase == PointerPhase::Began && !ui.topmostAt(p.startPosition))
            pointerId_ = p.id;
        if (p.id != pointerId_)
            continue;
        // Movement in the frame where the pointer ends still counts.
        pixels += p.delta;
        stillDown = !ended;
    }
    if (!stillDown)
        pointerId_ = kNone;
    const GamepadState& pad = input.gamepad();
    if (pad.connected)
        pixels +=
            glm::vec2(outsideDeadZone(pad.rightX), outsideDeadZone(pad.rightY)) * stickPixelsPerSecond * dt;
    return pixels;
}

OrbitView OrbitView::looking(const glm::vec3& eye, const glm::vec3& pivot) {
    OrbitView view;
    const glm::vec3 offset = eye - pivot;
    // The floor keeps the division for pitch finite when eye and pivot coincide.
    view.distance = std::max(glm::length(offset), 0.01f);
    view.yaw = headingOf(offset);
    view.pitch = glm::degrees(std::asin(std::clamp(offset.y / view.distance, -1.0f, 1.0f)));
    return view;
}

void OrbitView::turn(glm::vec2 pixels, bool held, const OrbitLimits& limits, float dt) {
    // Dragging right carries the near side of the car right: the camera swings the other way.
    const glm::vec2 degrees{-pixels.x * limits.degreesPerPixel, -pixels.y * limits.degreesPerPixel};
    // Holding still sets spin to 0, so a drag that stops before release does not glide.
    if (held || degrees != glm::vec2(0)) {
        // A frame of zero length keeps the old spin instead of dividing by zero.
        if (dt > 0)
            spin = degrees / dt;
    } else {
        // At a glide of 4, about 37% of the spin is left after 0.25 s.
        spin *= std::exp(-limits.glide * dt);
    }
    const glm::vec2 step = held || degrees != glm::vec2(0) ? degrees : spin * dt;
    yaw = wrapDegrees(yaw + step.x);
    pitch = std::clamp(pitch + step.y, limits.minPitch, limits.maxPitch);
}

glm::vec3 OrbitView::eye(const glm::vec3& pivot) const {
    const float y = glm::radians(yaw), p = glm::radians(pitch);
    // Yaw 0 with pitch 0 puts the eye on the pivot's +z side, and yaw 90 on its +x side.
    return pivot + distance * glm::vec3(std::cos(p) * std::sin(y), std::sin(p), std::cos(p) * std::cos(y));
}

void OrbitView::place(Transform& camera, const glm::vec3& pivot) const {
    const glm::vec3 at = eye(pivot);
    camera.setLocalPosition(at);
    camera.setLocalRotation(lookRotation(pivot - at));
}

}  // namespace tv
