#include "platform/vehicle/follow_camera.hpp"

#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/core/time.hpp"
#include "platform/render/camera.hpp"
#include "platform/vehicle/camera_mount.hpp"

namespace tv {
namespace {

float follow(float damping, float dt) {
    return 1.0f - std::exp(-std::max(damping, 0.0f) * dt);
}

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
    if (!getComponent<Camera>())
        gameObject().addComponent<Camera>();
    if (!getComponent<MotionBlur>())
        gameObject().addComponent<MotionBlur>();
}

MotionBlur* FollowCamera::blurEffect() const {
    return getComponent<MotionBlur>();
}

void FollowCamera::setTarget(GameObject* target) {
    target_ = target;
    if (target)
        smoothedFlatForward_ = flatForward(target->transform());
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
    const glm::vec3 car = t->transform().position();
    const glm::vec3 eye = car - smoothedFlatForward_ * distance + glm::vec3(0, height, 0);
    transform().setPositionAndRotation(eye, lookRotation(car + glm::vec3(0, lookHeight, 0) - eye));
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

void FollowCamera::setView(FollowView view) {
    view_ = view == FollowView::Chase || mountOf(view) ? view : FollowView::Chase;
    if (view_ == FollowView::Chase)
        snapBehindTarget();
}

void FollowCamera::nextView() {
    FollowView v = view_;
    for (int i = 0; i < 3; ++i) {
        v = static_cast<FollowView>((static_cast<int>(v) + 1) % 3);
        if (v == FollowView::Chase || mountOf(v)) {
            setView(v);
            return;
        }
    }
}

void FollowCamera::chase(float dt) {
    const Transform& car = target_->transform();
    const glm::vec3 wanted = flatForward(car);
    smoothedFlatForward_ =
        glm::normalize(smoothedFlatForward_ + (wanted - smoothedFlatForward_) * follow(rotationDamping, dt) +
                       glm::vec3(1e-6f, 0, 0));
    const glm::vec3 carPosition = car.position();
    const glm::vec3 goal = carPosition - smoothedFlatForward_ * distance + glm::vec3(0, height, 0);
    const glm::vec3 eye = glm::mix(transform().position(), goal, follow(positionDamping, dt));
    transform().setPositionAndRotation(eye, lookRotation(carPosition + glm::vec3(0, lookHeight, 0) - eye));
}

void FollowCamera::lateUpdate() {
    if (auto* camera = getComponent<Camera>())
        camera->fieldOfView = fieldOfView;
    if (!target_)
        return;
    const float dt = time().deltaTime;
    if (GameObject* mount = mountOf(view_)) {
        transform().setPositionAndRotation(mount->transform().position(), mount->transform().rotation());
        return;
    }
    if (dt > 0)
        chase(dt);
}

}  // namespace tv
