/*
 * Holds a rigid body's settings in the component and mirrors them into a Bullet body while a
 * physics world has it registered. Enabling registers the body, disabling or destroying it takes
 * it out, and proxy_ leads to the Bullet body in between. Setters store their value first and push
 * it only when there is a proxy, so they also work on an unregistered body; forces and torques are
 * dropped in that case. Velocities live in Bullet while registered and in stored fields otherwise.
 */
#include "platform/physics/rigidbody.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/world_impl.hpp"

namespace tv {
using namespace physics_detail;

namespace {
// Drag is given per second of game time but Bullet damps per step; both use the fixed step.
constexpr float kStep = 0.02f;

// Bullet multiplies velocity by (1 - damping)^dt, so this finds the damping whose effect over one
// fixed step is 1 - drag * kStep. Drag 1 should keep 0.98 a step: 0.98^50 is about 0.364, giving
// damping 0.636, and 0.364^0.02 is 0.98 again. Drag of 50 or more keeps nothing and gives damping
// 1.
float bulletDamping(float drag) {
    const float keep = std::clamp(1.0f - std::max(drag, 0.0f) * kStep, 0.0f, 1.0f);
    return std::clamp(1.0f - std::pow(keep, 1.0f / kStep), 0.0f, 1.0f);
}

btVector3 freeAxes(uint32_t constraints, uint32_t x, uint32_t y, uint32_t z) {
    return {constraints & x ? 0.0f : 1.0f, constraints & y ? 0.0f : 1.0f, constraints & z ? 0.0f : 1.0f};
}
}  // namespace

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass_)
        .field("drag", &Rigidbody::drag_)
        .field("angularDrag", &Rigidbody::angularDrag_);
    t.field("useGravity", &Rigidbody::useGravity_).field("isKinematic", &Rigidbody::isKinematic_);
}

// The floor keeps mass above zero, which Bullet would take to mean an immovable body.
Rigidbody::Rigidbody(float mass) : mass_(std::max(mass, 0.001f)) {}

Rigidbody::~Rigidbody() {
    if (world_)
        world_->removeBody(*this);
}

void Rigidbody::onEnable() {
    // Without a physics world (an engine set up without one) the component simply takes no part.
    if (auto* world = engine().findSubsystem<PhysicsWorld>())
        world->addBody(*this);
}

void Rigidbody::onDisable() {
    if (world_)
        world_->removeBody(*this);
}

void Rigidbody::setMass(float mass) {
    mass_ = std::max(mass, 0.001f);
    if (proxy_)
        world_->impl().updateMassProperties(*proxy_);
}

void Rigidbody::setDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    pushSettings();
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    pushSettings();
}

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    pushSettings();
}

void Rigidbody::setIsKinematic(bool on) {
    if (isKinematic_ == on)
        return;
    isKinematic_ = on;
    // The body is registered anew with isKinematic_ already changed. The world pointer is copied
    // first so that adding does not depend on what removal leaves in world_.
    if (PhysicsWorld* world = world_) {
        world->removeBody(*this);
        world->addBody(*this);
    }
}

void Rigidbody::setConstraints(uint32_t constraints) {
    constraints_ = constraints & kFreezeAll;
    pushSettings();
}

// Writes all of these settings together, whichever one changed, and wakes the body so that a
// sleeping one responds to them.
void Rigidbody::pushSettings() {
    if (!proxy_)
        return;
    btRigidBody& b = *proxy_->body;
    b.setDamping(bulletDamping(drag_), bulletDamping(angularDrag_));
    const btVector3 linear = freeAxes(constraints_, kFreezePositionX, kFreezePositionY, kFreezePositionZ);
    const btVector3 angular = freeAxes(constraints_, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ);
    b.setLinearFactor(linear);
    b.setAngularFactor(angular);
    // The factors scale later pushes but leave present motion alone, so it is masked here: with X
    // frozen, a velocity of (3, 1, 0) becomes (0, 1, 0) at once.
    b.setLinearVelocity(b.getLinearVelocity() * linear);
    b.setAngularVelocity(b.getAngularVelocity() * angular);
    if (useGravity_) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(world_->impl().world.getGravity());
    } else {
        // The flag stops the Bullet world from handing its own gravity to this body again; the
        // gravity already set on the body must be cleared separately.
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
    b.activate(true);
}

glm::vec3 Rigidbody::centerOfMass() const {
    return proxy_ ? proxy_->com : com_;
}

void Rigidbody::setCenterOfMass(const glm::vec3& local) {
    com_ = local;
    comSet_ = true;
    if (proxy_) {
        // Bullet puts a body's origin at its centre of mass, so moving the centre means placing
        // the shapes anew around it.
        proxy_->com = local;
        world_->impl().rebuildCompound(*proxy_);
    }
}

void Rigidbody::resetCenterOfMass() {
    comSet_ = false;
    if (proxy_)
        world_->impl().rebuildCompound(*proxy_);
}

// The local offset is rotated and moved with the transform but not scaled: at (10, 2, 0)
// unrotated, an offset of (0, -0.5, 0) gives (10, 1.5, 0).
glm::vec3 Rigidbody::worldCenterOfMass() const {
    const Transform& t = gameObject().transform();
    return t.position() + t.rotation() * centerOfMass();
}

glm::vec3 Rigidbody::velocity() const {
    return proxy_ ? toGlm(proxy_->body->getLinearVelocity()) : storedVelocity_;
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    if (!proxy_) {
        storedVelocity_ = v;
        return;
    }
    // setLinearVelocity does not apply the factor itself; without the product a frozen axis would
    // start to move.
    proxy_->body->setLinearVelocity(toBt(v) * proxy_->body->getLinearFactor());
    proxy_->body->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return proxy_ ? toGlm(proxy_->body->getAngularVelocity()) : storedAngularVelocity_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    if (!proxy_) {
        storedAngularVelocity_ = w;
        return;
    }
    proxy_->body->setAngularVelocity(toBt(w) * proxy_->body->getAngularFactor());
    proxy_->body->activate(true);
}

// Linear velocity plus spin crossed with the arm from the centre of mass: spinning at 2 rad/s
// about Y, a point 3 units along X gains (0, 0, -6). An unregistered body answers with its stored
// linear velocity alone.
glm::vec3 Rigidbody::pointVelocity(const glm::vec3& worldPoint) const {
    if (!proxy_)
        return storedVelocity_;
    const btRigidBody& b = *proxy_->body;
    return toGlm(b.getVelocityInLocalPoint(toBt(worldPoint) - b.getCenterOfMassPosition()));
}

namespace {

// A push wakes a sleeping body, but must not restart the rest timer of an awake one: a car's air
// drag, pushed every step, would otherwise keep every parked car simulated for ever.
void wakeForForce(btRigidBody& body) {
    if (!body.isActive())
        body.activate(true);
}

}  // namespace

// Force and Acceleration accumulate in Bullet until the world steps; Impulse and VelocityChange
// alter the velocity at once. Acceleration is multiplied by mass so that Bullet's division cancels
// it: 2 on a mass of 1200 becomes a force of 2400.
void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    if (!proxy_ || isKinematic_)
        return;
    if (force == glm::vec3(0))
        return;  // nothing to do, and no reason to wake a body at rest
    btRigidBody& b = *proxy_->body;
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(toBt(force));
            break;
        case ForceMode::Acceleration:
            b.applyCentralForce(toBt(force * mass_));
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(toBt(force));
            break;
        case ForceMode::VelocityChange:
            // Bullet's force and impulse calls apply the linear factor themselves; a velocity
            // written directly needs it here.
            b.setLinearVelocity(b.getLinearVelocity() + toBt(force) * b.getLinearFactor());
            break;
    }
    wakeForForce(b);
}

void Rigidbody::addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode) {
    if (!proxy_ || isKinematic_)
        return;
    if (force == glm::vec3(0))
        return;  // nothing to do, and no reason to wake a body at rest
    btRigidBody& b = *proxy_->body;
    // Bullet expects the arm from the centre of mass in world axes, not from the object's origin.
    // A push off the centre also turns the body.
    const btVector3 arm = toBt(worldPoint) - b.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b.applyForce(toBt(force), arm);
            break;
        case ForceMode::Acceleration:
            b.applyForce(toBt(force * mass_), arm);
            break;
        case ForceMode::Impulse:
            b.applyImpulse(toBt(force), arm);
            break;
        case ForceMode::VelocityChange:
            // Scaling by mass makes the centre's velocity change by `force`; the added spin still
            // depends on the inertia.
            b.applyImpulse(toBt(force * mass_), arm);
            break;
    }
    wakeForForce(b);
}

void Rigidbody::addTorque(const glm::vec3& torque, ForceMode mode) {
    if (!proxy_ || isKinematic_)
        return;
    if (torque == glm::vec3(0))
        return;  // nothing to do, and no reason to wake a body at rest
    btRigidBody& b = *proxy_->body;
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(toBt(torque));
            break;
        // Both modes bypass the inertia by writing the spin directly. Acceleration is spent at
        // once as one fixed step's worth: 10 rad/s² adds 0.2 rad/s per call.
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() +
                                 toBt(torque) * b.getAngularFactor() *
                                     (mode == ForceMode::Acceleration ? kStep : 1.0f));
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(toBt(torque));
            break;
    }
    wakeForForce(b);
}

// The transform moves first because the body is then brought in from it. The velocities are not
// touched here.
void Rigidbody::teleport(const glm::vec3& position, const glm::quat& rotation) {
    gameObject().transform().setPositionAndRotation(position, rotation);
    if (proxy_)
        world_->impl().syncBody(*proxy_);
}

bool Rigidbody::isSleeping() const {
    return proxy_ && !proxy_->body->isActive();
}

// Unlike a push, this also restarts the rest timer of a body that is already awake.
void Rigidbody::wakeUp() {
    if (proxy_)
        proxy_->body->activate(true);
}

}  // namespace tv
