/*
 * Ties a collider to the physics world: enabling adds it, disabling or destruction removes it, and
 * a changed centre or trigger flag asks for a refresh. Here world_ and proxy_ are only read, each
 * time after a null check.
 */
#include "platform/physics/collider.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/physics_internal.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"

namespace tv {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_)
        world_->removeCollider(*this);
}

void Collider::setIsTrigger(bool trigger) {
    if (isTrigger_ == trigger)
        return;
    isTrigger_ = trigger;
    refresh();
}

void Collider::setCenter(const glm::vec3& center) {
    center_ = center;
    refresh();
}

Rigidbody* Collider::attachedRigidbody() const {
    // Null when unregistered or when the proxy has no body; bodyObject() then falls back to the
    // collider's own object.
    return proxy_ && proxy_->body ? proxy_->body->owner : nullptr;
}

GameObject& Collider::bodyObject() const {
    Rigidbody* body = attachedRigidbody();
    return body ? body->gameObject() : gameObject();
}

void Collider::onEnable() {
    // Without a physics world (an engine set up without one) the component simply takes no part.
    if (auto* world = engine().findSubsystem<PhysicsWorld>())
        world->addCollider(*this);
}

void Collider::onDisable() {
    if (world_)
        world_->removeCollider(*this);
}

void Collider::refresh() {
    // Without a world this does nothing, so constructors can call the setters.
    if (world_)
        world_->refreshCollider(*this);
}

}  // namespace tv
