/*
 * Connects a wheel component to the physics world and reports its stored contact and pose. No
 * simulation happens here: enabling hands the wheel to the world, and disabling or destroying it
 * takes it out. The pose is kept relative to the body, its rotation built from spin and steering
 * only on request.
 */
#include "platform/physics/wheel_collider.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"

namespace tv {

void WheelCollider::describe(TypeBuilder<WheelCollider>& t) {
    t.field("radius", &WheelCollider::radius).field("suspensionDistance", &WheelCollider::suspensionDistance);
    t.field("spring", &WheelCollider::spring).field("damper", &WheelCollider::damper);
    t.field("grip", &WheelCollider::grip).field("motorTorque", &WheelCollider::motorTorque);
    t.field("brakeTorque", &WheelCollider::brakeTorque).field("steerAngle", &WheelCollider::steerAngle);
    t.field("rpm", &WheelCollider::rpm_);
}

WheelCollider::WheelCollider(float radius, float suspensionDistance)
    : radius(radius), suspensionDistance(suspensionDistance) {}

WheelCollider::~WheelCollider() {
    if (world_)
        world_->removeWheel(*this);
}

// In the air this leaves the caller's hit unchanged.
bool WheelCollider::getGroundHit(WheelHit& hit) const {
    if (!grounded_)
        return false;
    hit = hit_;
    return true;
}

void WheelCollider::getWorldPose(glm::vec3& position, glm::quat& rotation) const {
    // An unmounted wheel may have no body, so this must return before body_ is dereferenced.
    if (index_ < 0) {
        position = transform().position();
        rotation = transform().rotation();
        return;
    }
    const Transform& body = body_->transform();
    const glm::quat turned = body.rotation();
    position = body.position() + turned * bodyPosePosition_;
    rotation = turned * bodyPoseRotation();
}

// Writes the mutable cache despite being const, so threads must not call it on one wheel at once.
const glm::quat& WheelCollider::bodyPoseRotation() const {
    if (!poseStale_)
        return bodyPoseRotation_;
    poseStale_ = false;
    const glm::quat spun = glm::angleAxis(glm::radians(poseSpin_), glm::vec3(1, 0, 0));
    if (poseSteer_ == 0) {
        bodyPoseRotation_ = spun;
        return bodyPoseRotation_;
    }
    // Zero steering returned above without touching this turn, so steering 20, 0, 20 builds it
    // once.
    if (poseSteer_ != steerTurnOf_) {
        steerTurn_ = glm::angleAxis(glm::radians(poseSteer_), glm::vec3(0, 1, 0));
        steerTurnOf_ = poseSteer_;
    }
    // The right factor acts first: spin leaves the x axle in place, then steering turns it.
    // Swapped, the spin would swing the steered axle about x.
    bodyPoseRotation_ = steerTurn_ * spun;
    return bodyPoseRotation_;
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    return body_;
}

void WheelCollider::onEnable() {
    // Without a physics world (an engine set up without one) the component simply takes no part.
    if (auto* world = engine().findSubsystem<PhysicsWorld>())
        world->addWheel(*this);
}

void WheelCollider::onDisable() {
    if (world_)
        world_->removeWheel(*this);
}

}  // namespace tv
