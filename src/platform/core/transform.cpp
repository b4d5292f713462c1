#include "platform/core/transform.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"

namespace tv {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    markWorldDirty();
}

void Transform::setLocalRotation(const glm::quat& rotation) {
    localRotation_ = glm::normalize(rotation);
    markWorldDirty();
}

void Transform::setLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    markWorldDirty();
}

glm::vec3 Transform::localEulerAngles() const {
    return quatToEuler(localRotation_);
}
void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
    setLocalRotation(eulerToQuat(degrees));
}

glm::vec3 Transform::position() const {
    refreshWorld();
    return worldPosition_;
}

void Transform::setPosition(const glm::vec3& position) {
    Transform* p = parent();
    setLocalPosition(p ? glm::vec3(glm::inverse(p->localToWorld()) * glm::vec4(position, 1)) : position);
}

glm::quat Transform::rotation() const {
    refreshWorld();
    return worldRotation_;
}

void Transform::setRotation(const glm::quat& rotation) {
    Transform* p = parent();
    setLocalRotation(p ? glm::inverse(p->rotation()) * rotation : rotation);
}

void Transform::setPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    setPosition(position);
    setRotation(rotation);
}

glm::vec3 Transform::eulerAngles() const {
    return quatToEuler(rotation());
}
void Transform::setEulerAngles(const glm::vec3& degrees) {
    setRotation(eulerToQuat(degrees));
}
float Transform::heading() const {
    return eulerAngles().y;
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

void Transform::rotate(const glm::vec3& degrees) {
    setLocalRotation(localRotation_ * eulerToQuat(degrees));
}

void Transform::rotateAroundWorldAxis(const glm::vec3& axis, float degrees) {
    if (glm::length(axis) < 1e-6f)
        return;
    setRotation(glm::angleAxis(glm::radians(degrees), glm::normalize(axis)) * rotation());
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(world, 1));
}

glm::vec3 Transform::transformDirection(const glm::vec3& local) const {
    return rotation() * local;
}
glm::vec3 Transform::inverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

const glm::mat4& Transform::localToWorld() const {
    refreshWorld();
    return localToWorld_;
}

void Transform::markWorldDirty() {
    ++changeCount_;
    if (worldDirty_) {
        // Children are already dirty, but their change counts must still move on.
        for (GameObject* child : owner_.children())
            child->transform().markWorldDirty();
        return;
    }
    worldDirty_ = true;
    for (GameObject* child : owner_.children())
        child->transform().markWorldDirty();
}

void Transform::refreshWorld() const {
    if (!worldDirty_)
        return;
    // Rotation columns scaled, translation last: the same as translate * rotate * scale, without
    // the two 4x4 products (this runs for every moved object every step).
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    glm::mat4 local(glm::vec4(r[0] * localScale_.x, 0), glm::vec4(r[1] * localScale_.y, 0),
                    glm::vec4(r[2] * localScale_.z, 0), glm::vec4(localPosition_, 1));
    if (const Transform* p = parent()) {
        localToWorld_ = p->localToWorld() * local;
        worldRotation_ = glm::normalize(p->rotation() * localRotation_);
        worldPosition_ = glm::vec3(localToWorld_[3]);
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
        worldPosition_ = localPosition_;
    }
    worldDirty_ = false;
}

}  // namespace tv
