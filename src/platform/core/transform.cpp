#include "platform/core/transform.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"

namespace tv {

void Transform::setLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    markWorldDirty();
}

void Transform::setLocalRotation(const glm::quat& rotation) {
    localRotation_ = glm::normalize(rotation);
    ++turns_;
    markWorldDirty();
}

void Transform::setLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    ++turns_;
    markWorldDirty();
}

glm::vec3 Transform::localEulerAngles() const {
    return quatToEuler(localRotation_);
}
void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
    setLocalRotation(eulerToQuat(degrees));
}

void Transform::setPosition(const glm::vec3& position) {
    const Transform* p = parent();
    setLocalPosition(p ? p->worldToLocal(position) : position);
}

void Transform::setRotation(const glm::quat& rotation) {
    const Transform* p = parent();
    setLocalRotation(p ? glm::conjugate(p->rotation()) * rotation : rotation);
}

void Transform::setPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    const Transform* p = parent();
    if (p)
        p->refreshWorld();
    if (p && !p->identityWorld_) {
        localPosition_ = p->worldToLocal(position);
        localRotation_ = glm::normalize(glm::conjugate(p->rotation()) * rotation);
    } else {
        // At the top or under groups at the origin unturned, as the traffic is.
        localPosition_ = position;
        localRotation_ = glm::normalize(rotation);
    }
    ++turns_;
    markWorldDirty();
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
    return worldToLocal(world);
}

glm::vec3 Transform::worldToLocal(const glm::vec3& world) const {
    refreshWorld();
    if (uniformScale_ && worldScale_ != 0)
        return glm::conjugate(worldRotation_) * (world - worldPosition_) / worldScale_;
    return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(world, 1));
}

glm::vec3 Transform::transformDirection(const glm::vec3& local) const {
    return rotation() * local;
}
glm::vec3 Transform::inverseTransformDirection(const glm::vec3& world) const {
    return glm::conjugate(rotation()) * world;
}

const glm::mat4& Transform::localToWorld() const {
    refreshWorld();
    if (matrixStale_) {
        const glm::mat4 local = localMatrix();
        const Transform* p = parent();
        localToWorld_ = p && !p->identityWorld_ ? p->localToWorld() * local : local;
        matrixStale_ = false;
    }
    return localToWorld_;
}

glm::mat4 Transform::localMatrix() const {
    // Rotation columns scaled, translation last: the same as translate * rotate * scale, without
    // the two 4x4 products.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    return glm::mat4(glm::vec4(r[0] * localScale_.x, 0), glm::vec4(r[1] * localScale_.y, 0),
                     glm::vec4(r[2] * localScale_.z, 0), glm::vec4(localPosition_, 1));
}

void Transform::markSubtreeDirty() {
    if (worldDirty_)
        return;  // and so is everything below it
    worldDirty_ = true;
    if (childrenDirty_)
        return;
    for (GameObject* child : owner_.children())
        child->transform().markSubtreeDirty();
    childrenDirty_ = true;
}

void Transform::parentChanged(uint32_t countBefore) {
    // Whatever the new chain adds up to, the count goes one past where it stood, never back.
    ownChanges_ += countBefore + 1 - changeCount();
    ++turns_;
    if (moveMarks_) {
        // What moves with what has changed: the watcher hands out its marks again.
        moveMarks_->structureChanged = true;
        markMoved();
    }
    markSubtreeDirty();
}

void Transform::recomputeWorld() const {
    // Position, rotation and scale only: the world matrix waits until someone asks for it
    // (localToWorld), which headless runs seldom do. The position is the last column of the
    // parent's matrix times the local one, summed in the same order as the full product.
    const bool uniform = localScale_.x == localScale_.y && localScale_.y == localScale_.z;
    const bool identityLocal = localPosition_ == glm::vec3(0) && localRotation_ == glm::quat(1, 0, 0, 0) &&
                               localScale_ == glm::vec3(1);
    const Transform* p = parent();
    if (p) {
        p->childrenDirty_ = false;  // this child is about to be up to date
        p->refreshWorld();
    }
    if (p && !p->identityWorld_) {
        const glm::mat4& m = p->localToWorld();
        worldPosition_ = glm::vec3(m[0] * localPosition_.x + m[1] * localPosition_.y +
                                   m[2] * localPosition_.z + m[3] * 1.0f);
        worldRotation_ = glm::normalize(p->worldRotation_ * localRotation_);
        uniformScale_ = uniform && p->uniformScale_;
        worldScale_ = p->worldScale_ * localScale_.x;
        identityWorld_ = false;
    } else {
        // At the top, or under groups standing at the origin unturned (a level's root, its traffic
        // group): the world values are the local ones.
        worldRotation_ = p ? glm::normalize(localRotation_) : localRotation_;
        worldPosition_ = localPosition_;
        uniformScale_ = uniform;
        worldScale_ = localScale_.x;
        identityWorld_ = identityLocal;
    }
    matrixStale_ = true;
    worldDirty_ = false;
}

}  // namespace tv
