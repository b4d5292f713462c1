/*
 * Places a camera relative to a target car, once per lateUpdate. In the chase view it eases a
 * level heading and the camera's position toward a goal behind the car, then shortens the line to
 * the car if scenery blocks it. In the other views it copies a mount's position and rotation with
 * no smoothing. setView, findMount and useLens keep the view, the mount and the lens in step, and
 * a view without a mount falls back to chase.
 */
#include "platform/vehicle/follow_camera.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/raycast_hit.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/vehicle/camera_mount.hpp"

namespace tv {
namespace {

// Share of the remaining gap to close in dt seconds. The exponential makes two half steps cover as
// much as one whole step, so the motion does not depend on frame rate: damping 5 over 0.02 s gives
// about 0.095. Negative damping closes nothing.
float follow(float damping, float dt) {
    return 1.0f - std::exp(-std::max(damping, 0.0f) * dt);
}

// A car pointing straight up or down has no level heading, so world +z stands in and the division
// by a near-zero length is avoided.
glm::vec3 flatForward(const Transform& t) {
    glm::vec3 f = t.forward();
    f.y = 0;
    const float length = glm::length(f);
    return length > 1e-4f ? f / length : glm::vec3(0, 0, 1);
}

}  // namespace

void FollowCamera::describe(TypeBuilder<FollowCamera>& t) {
    t.field("distance", &FollowCamera::distance).field("height", &FollowCamera::height);
    t.field("positionDamping", &FollowCamera::positionDamping)
        .field("fieldOfView", &FollowCamera::fieldOfView);
    t.op("NextView", &FollowCamera::nextView).op("SetTarget", &FollowCamera::setTarget);
}

void FollowCamera::awake() {
    // A camera already on the object supplies the near clip that useLens restores whenever the
    // chase view returns.
    if (auto* camera = getComponent<Camera>())
        chaseNearClip_ = camera->nearClipPlane;
    else
        gameObject().addComponent<Camera>();
    if (!getComponent<MotionBlur>())
        gameObject().addComponent<MotionBlur>();
}

Camera* FollowCamera::camera() const {
    // Looked for by type, which costs a search of the object's components: once, not each frame.
    if (!camera_)
        camera_ = getComponent<Camera>();
    return camera_.get();
}

MotionBlur* FollowCamera::blurEffect() const {
    return getComponent<MotionBlur>();
}

// Keeps the current view if the new car has a mount for it. The camera is not moved here; in the
// chase view it glides over from where it stands.
void FollowCamera::setTarget(GameObject* target) {
    target_ = target;
    targetBody_ = target ? target->getComponent<Rigidbody>() : nullptr;
    if (target)
        smoothedFlatForward_ = flatForward(target->transform());
    findMount();
}

void FollowCamera::placeAt(const glm::vec3& position, const glm::quat& rotation) {
    transform().setPositionAndRotation(position, rotation);
    if (GameObject* t = target_.get())
        smoothedFlatForward_ = flatForward(t->transform());
}

void FollowCamera::snapBehindTarget() {
    GameObject* t = target_.get();
    if (!t)
        return;
    smoothedFlatForward_ = flatForward(t->transform());
    placeBehind(t->transform().position() - smoothedFlatForward_ * distance + glm::vec3(0, height, 0));
}

GameObject* FollowCamera::mountOf(FollowView view) const {
    GameObject* t = target_.get();
    if (!t || view == FollowView::Chase)
        return nullptr;
    std::vector<CameraMount*> mounts;
    t->getComponentsInChildren(mounts);
    const CameraMountKind wanted =
        view == FollowView::Cockpit ? CameraMountKind::Cockpit : CameraMountKind::WheelView;
    for (CameraMount* m : mounts)
        if (m->kind == wanted)
            return &m->gameObject();
    return nullptr;
}

void FollowCamera::findMount() {
    GameObject* mount = mountOf(view_);
    mount_ = mount ? mount->getComponent<CameraMount>() : nullptr;
    if (!mount_)
        view_ = FollowView::Chase;
    useLens(mount_.get());
}

// view_ must be set before findMount, which reads it and may put it back to Chase. The later test
// therefore looks at view_ and not at the argument.
void FollowCamera::setView(FollowView view) {
    view_ = view;
    findMount();
    if (MotionBlur* blur = blurEffect())
        blur->cut();  // the old view's trail does not belong to the new one
    if (view_ == FollowView::Chase)
        snapBehindTarget();
}

void FollowCamera::nextView() {
    FollowView v = view_;
    // Three steps come back round to the current view, and Chase needs no mount, so a view is
    // found. With only a wheel-view mount, Chase skips Cockpit and lands on WheelView.
    for (int i = 0; i < 3; ++i) {
        v = static_cast<FollowView>((static_cast<int>(v) + 1) % 3);
        if (v == FollowView::Chase || mountOf(v)) {
            setView(v);
            return;
        }
    }
}

void FollowCamera::useLens(const CameraMount* mount) {
    Camera* camera = this->camera();
    if (!camera)
        return;
    camera->fieldOfView = mount && mount->fieldOfView > 0 ? mount->fieldOfView : fieldOfView;
    camera->nearClipPlane = mount ? std::max(mount->nearClipPlane, 0.01f) : chaseNearClip_;
}

glm::vec3 FollowCamera::keepInSight(const glm::vec3& look, const glm::vec3& eye) const {
    // What nobody sees needs no clear view: headless runs skip the sweep.
    const Camera* camera = this->camera();
    if (!camera || !camera->isDrawn())
        return eye;
    PhysicsWorld* world = engine().findSubsystem<PhysicsWorld>();
    const glm::vec3 boom = eye - look;
    const float length = glm::length(boom);
    if (!world || !(probeRadius > 0) || length < 1e-3f)
        return eye;
    RaycastHit hit;
    if (!world->sphereCast(look, probeRadius, boom, hit, length, obstacleMask, targetBody_.get()))
        return eye;
    // Stops at the hit but no nearer than closestDistance, and never beyond the wanted eye: on a
    // boom of 6, a hit at 4 gives 4 and a hit at 0.5 gives 1.5; on a boom of 1 the result is 1.
    return look + boom / length * std::max(hit.distance, std::min(closestDistance, length));
}

// Needs a live target. The rotation is taken from the shortened position, so the camera still
// faces the look point after moving in.
void FollowCamera::placeBehind(const glm::vec3& eye) {
    const glm::vec3 look = target_->transform().position() + glm::vec3(0, lookHeight, 0);
    const glm::vec3 seen = keepInSight(look, eye);
    transform().setPositionAndRotation(seen, lookRotation(look - seen));
}

void FollowCamera::chase(float dt) {
    const Transform& car = target_->transform();
    const glm::vec3 wanted = flatForward(car);
    // The tiny x offset keeps normalize from dividing by zero when the old and wanted headings are
    // opposite and the blend lands halfway, where they cancel out.
    smoothedFlatForward_ =
        glm::normalize(smoothedFlatForward_ + (wanted - smoothedFlatForward_) * follow(rotationDamping, dt) +
                       glm::vec3(1e-6f, 0, 0));
    const glm::vec3 goal = car.position() - smoothedFlatForward_ * distance + glm::vec3(0, height, 0);
    // In front of an obstacle at once; back out to the goal smoothly once it has passed.
    placeBehind(glm::mix(transform().position(), goal, follow(positionDamping, dt)));
}

void FollowCamera::lateUpdate() {
    if (!target_)
        return;
    if (view_ != FollowView::Chase) {
        if (const CameraMount* mount = mount_.get()) {
            const Transform& at = mount->transform();
            transform().setPositionAndRotation(at.position(), at.rotation());
            return;
        }
        setView(FollowView::Chase);  // the mount went with its car's parts
    }
    if (Camera* camera = this->camera())
        camera->fieldOfView = fieldOfView;
    const float dt = time().deltaTime;
    // With no time passed the chase view stays put, whereas a mounted view has already been copied
    // above.
    if (dt > 0)
        chase(dt);
}

}  // namespace tv
