#include "platform/physics/physics_world.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/physics/world_impl.hpp"

namespace tv {
using namespace physics_detail;

namespace {
constexpr float kLongestRay = 1.0e6f;

/// Casts one ray from..to (`reach` long, from `origin` along the unit `direction`) and fills
/// `hit` from what it met; `among`, when given, holds everything the ray can meet.
bool answerRay(WorldImpl& world, const btVector3& from, const btVector3& to, unsigned layerMask,
               TriggerQuery triggers, const btCollisionObject* exclude,
               const std::vector<NearbyObject>* among, const glm::vec3& origin, const glm::vec3& direction,
               float reach, RaycastHit& hit) {
    RayResult found;
    if (!world.castRay(from, to, layerMask, triggers, exclude, found, among))
        return false;
    const auto* info = static_cast<const ObjectInfo*>(found.object->getUserPointer());
    Collider* collider = world.colliderOf(*info, found.child);
    if (!collider)
        return false;
    hit.distance = found.fraction * reach;
    hit.point = origin + direction * hit.distance;
    const glm::vec3 n = toGlm(found.normal);
    hit.normal = glm::length(n) > 1e-6f ? glm::normalize(n) : glm::vec3(0, 1, 0);
    hit.collider = collider;
    hit.rigidbody = collider->attachedRigidbody();
    hit.gameObject = &collider->gameObject();
    hit.bodyObject = &collider->bodyObject();
    return true;
}

/// True when no ray lying within the box `low`..`high` can meet the box of half extents `half`
/// standing at `frame`: that box lies clear of the rays' box along one of its own axes, by far
/// more than the rounding of a ray's ends in its frame (so the exact test would find no way in).
bool clearOfBox(const btVector3& low, const btVector3& high, const btTransform& frame,
                const btVector3& half) {
    const btVector3 centre = (low + high) * btScalar(0.5);
    const btVector3 extent = (high - low) * btScalar(0.5);
    const btVector3 offset = centre - frame.getOrigin();
    const btMatrix3x3& basis = frame.getBasis();
    const btScalar size = std::fabs(offset.x()) + std::fabs(offset.y()) + std::fabs(offset.z()) + extent.x() +
                          extent.y() + extent.z();
    for (int i = 0; i < 3; ++i) {
        // The box's own axis i is column i of its frame's basis.
        const btVector3 axis(basis[0][i], basis[1][i], basis[2][i]);
        const btScalar reach = std::fabs(axis.x()) * extent.x() + std::fabs(axis.y()) * extent.y() +
                               std::fabs(axis.z()) * extent.z();
        const btScalar slack = (size + half[i]) * btScalar(1e-5) + btScalar(1e-4);
        if (std::fabs(axis.dot(offset)) > reach + half[i] + slack)
            return true;
    }
    return false;
}

/// Leaves out of what a batch gathered the single boxes (a barrier, a kerb, a slab of ground)
/// that lie clear of every ray of the batch, all within `low`..`high`: each ray would test them
/// and find nothing. A road's long barriers turned along it reach into most cars' sensor boxes.
void dropBoxesClearOf(std::vector<NearbyObject>& gathered, const btVector3& low, const btVector3& high) {
    std::size_t kept = 0;
    for (const NearbyObject& nearby : gathered) {
        const btCollisionShape* shape = nearby.object->getCollisionShape();
        const bool clear = shape->getShapeType() == BOX_SHAPE_PROXYTYPE &&
                           clearOfBox(low, high, nearby.object->getWorldTransform(),
                                      boxHalfExtents(*static_cast<const btBoxShape*>(shape)));
        if (!clear)
            gathered[kept++] = nearby;
    }
    gathered.resize(kept);
}

/// The object a hit on `object` would report as its bodyObject: the rigid body's object, or the
/// lone collider's own.
const GameObject* bodyObjectOf(const btCollisionObject& object) {
    const auto* info = static_cast<const ObjectInfo*>(object.getUserPointer());
    if (!info)
        return nullptr;
    if (info->collider)
        return &info->collider->owner->bodyObject();
    return info->body ? &info->body->owner->gameObject() : nullptr;
}

/// True when something `gathered` carries one of `tags` (see bodyObjectOf).
bool anyTagged(const std::vector<NearbyObject>& gathered, std::span<const char* const> tags) {
    for (const NearbyObject& nearby : gathered)
        if (const GameObject* object = bodyObjectOf(*nearby.object))
            for (const char* tag : tags)
                if (object->compareTag(tag))
                    return true;
    return false;
}

}  // namespace

namespace physics_detail {

void WorldImpl::dispatch() {
    if (dispatching)
        return;
    dispatching = true;
    auto sendTo = [this](GameObject& object, auto&& call) {
        if (!object.activeInHierarchy() || object.destroyPending())
            return;
        // Copied first: a callback may add components to the object.
        const std::size_t start = receivers.size();
        for (const auto& c : object.components())
            receivers.push_back(c.get());
        const std::size_t end = receivers.size();
        for (std::size_t i = start; i < end; ++i) {
            Component* c = receivers[i];
            if (c->isActiveAndEnabled())
                call(*c);
        }
        receivers.resize(start);
    };
    // Each side hears of it on its own object and, when it rides on a body elsewhere, on the body's object.
    auto deliver = [&](Collider& self, auto&& call) {
        GameObject& own = self.gameObject();
        sendTo(own, call);
        GameObject& bodyObject = self.bodyObject();
        if (&bodyObject != &own)
            sendTo(bodyObject, call);
    };
    // The world's own report, so that its contact list keeps its room from one step to the next.
    Collision& collision = collisionReport;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const PendingEvent e = events[i];
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b)
            continue;
        switch (e.kind) {
            case PendingEvent::TriggerEnter:
                deliver(*a, [b](Component& c) { c.onTriggerEnter(*b); });
                deliver(*b, [a](Component& c) { c.onTriggerEnter(*a); });
                break;
            case PendingEvent::TriggerExit:
                deliver(*a, [b](Component& c) { c.onTriggerExit(*b); });
                deliver(*b, [a](Component& c) { c.onTriggerExit(*a); });
                break;
            case PendingEvent::CollisionEnter: {
                auto fill = [&](Collider& self, Collider& other, const glm::vec3& selfVelocity,
                                const glm::vec3& otherVelocity, bool flip) {
                    collision.collider = &other;
                    collision.gameObject = &other.gameObject();
                    collision.rigidbody = other.attachedRigidbody();
                    collision.relativeVelocity = otherVelocity - selfVelocity;
                    collision.contacts.clear();
                    for (std::size_t k = 0; k < e.contactCount; ++k) {
                        ContactPoint p = contactBuffer[e.firstContact + k];
                        if (flip)
                            p.normal = -p.normal;
                        p.thisCollider = &self;
                        p.otherCollider = &other;
                        collision.contacts.push_back(p);
                    }
                };
                fill(*a, *b, e.velocityA, e.velocityB, false);
                deliver(*a, [&collision](Component& c) { c.onCollisionEnter(collision); });
                if (!e.b.get() || !e.a.get())
                    break;
                fill(*b, *a, e.velocityB, e.velocityA, true);
                deliver(*b, [&collision](Component& c) { c.onCollisionEnter(collision); });
                break;
            }
        }
    }
    events.clear();
    dispatching = false;
}

}  // namespace physics_detail

// ---- PhysicsWorld ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<WorldImpl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::onSceneUnloading(Engine&, Scene&) {
    // The scene's colliders and bodies leave as its objects are destroyed, after this.
    afreshPending_ = true;
}

void PhysicsWorld::startAfresh() {
    if (!afreshPending_)
        return;
    afreshPending_ = false;
    WorldImpl& old = *impl_;
    // Something that outlived its scene is still registered: it keeps the world it is in.
    if (!old.colliders.empty() || !old.bodies.empty())
        return;
    auto fresh = std::make_unique<WorldImpl>();
    fresh->world.setGravity(old.world.getGravity());
    fresh->layerMatrix = old.layerMatrix;
    fresh->rememberManifoldFree = old.rememberManifoldFree;
    earlierSteps_ += old.steps;
    impl_ = std::move(fresh);
}

glm::vec3 PhysicsWorld::gravity() const {
    return toGlm(impl_->world.getGravity());
}

void PhysicsWorld::setGravity(const glm::vec3& g) {
    impl_->world.setGravity(toBt(g));
    for (auto& b : impl_->bodies)
        if (b->owner->useGravity() && b->info.motion == Motion::Dynamic)
            b->body->setGravity(toBt(g));
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= layers::Count || b >= layers::Count)
        return;
    auto& m = impl_->layerMatrix;
    if (ignore) {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    } else {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    }
    // Pairs already made keep going until the broadphase asks again: make it ask everything now.
    WorldImpl& w = *impl_;
    for (auto& body : w.bodies)
        w.readdObject(*body->body);
    for (auto& p : w.colliders)
        if (p->object)
            w.readdObject(*p->object);
    w.overlaps.clear();
    w.contacts.clear();
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    return impl_->layersCollide(a, b);
}

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance, unsigned layerMask, TriggerQuery triggers) {
    return raycastBatch(&origin, &direction, &hit, 1, maxDistance, layerMask, triggers) != 0;
}

unsigned PhysicsWorld::raycastBatch(const glm::vec3* origins, const glm::vec3* directions, RaycastHit* hits,
                                    int count, float maxDistance, unsigned layerMask, TriggerQuery triggers,
                                    const Rigidbody* ignore) {
    return raycastBatchForTags({}, origins, directions, hits, count, maxDistance, layerMask, triggers,
                               ignore);
}

unsigned PhysicsWorld::raycastBatchForTags(std::span<const char* const> tags, const glm::vec3* origins,
                                           const glm::vec3* directions, RaycastHit* hits, int count,
                                           float maxDistance, unsigned layerMask, TriggerQuery triggers,
                                           const Rigidbody* ignore) {
    if (count > kMostBatchRays) {
        unsigned hitMask = raycastBatchForTags(tags, origins, directions, hits, kMostBatchRays, maxDistance,
                                               layerMask, triggers, ignore);
        for (int i = kMostBatchRays; i < count; ++i)
            raycastBatchForTags(tags, origins + i, directions + i, hits + i, 1, maxDistance, layerMask,
                                triggers, ignore);
        return hitMask;
    }
    if (count <= 0 || !(maxDistance > 0) || std::isnan(maxDistance))
        return 0;
    if (impl_->needsSync)
        impl_->sync();
    const float reach = std::min(maxDistance, kLongestRay);
    struct Ray {
        btVector3 from, to;
        float length;
    };
    std::array<Ray, kMostBatchRays> rays;
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 high = -low;
    int cast = 0;
    for (int i = 0; i < count; ++i) {
        const float length = glm::length(directions[i]);
        rays[static_cast<std::size_t>(i)] = {toBt(origins[i]),
                                             toBt(origins[i] + directions[i] / length * reach), length};
        if (!(length > 1e-6f))
            continue;  // no direction: hits nothing
        ++cast;
        low.setMin(rays[static_cast<std::size_t>(i)].from);
        low.setMin(rays[static_cast<std::size_t>(i)].to);
        high.setMax(rays[static_cast<std::size_t>(i)].from);
        high.setMax(rays[static_cast<std::size_t>(i)].to);
    }
    // Several rays search the world once for what lies in the box around them all; a lone ray
    // walks the world's trees itself.
    // The body's compound is what its solid colliders are to a ray.
    const btCollisionObject* exclude = ignore && ignore->proxy_ ? ignore->proxy_->body.get() : nullptr;
    const std::vector<physics_detail::NearbyObject>* among = nullptr;
    if (cast > 1) {
        impl_->batchNearby.clear();
        const btDbvtVolume box = btDbvtVolume::FromMM(low, high);
        // A car's sensors, cast frame after frame from its body: the static colliders around
        // them are gathered once for a stretch of road.
        if (const BodyProxy* own = ignore ? ignore->proxy_ : nullptr)
            impl_->collectNearbyFor(*own, box, layerMask, triggers, exclude, impl_->batchNearby);
        else
            impl_->collectNearby(box, layerMask, triggers, exclude, impl_->batchNearby);
        // Nothing whose hit would matter (most sensor batches: the road, a barrier, a rival), or
        // nothing any ray could meet once the boxes they clearly pass by are left out.
        if (!tags.empty() && !anyTagged(impl_->batchNearby, tags))
            return 0;
        dropBoxesClearOf(impl_->batchNearby, low, high);
        if (impl_->batchNearby.empty() || (!tags.empty() && !anyTagged(impl_->batchNearby, tags)))
            return 0;
        among = &impl_->batchNearby;
    }
    unsigned hitMask = 0;
    for (int i = 0; i < count; ++i) {
        const Ray& ray = rays[static_cast<std::size_t>(i)];
        if (ray.length > 1e-6f && answerRay(*impl_, ray.from, ray.to, layerMask, triggers, exclude, among,
                                            origins[i], directions[i] / ray.length, reach, hits[i]))
            hitMask |= 1u << i;
    }
    return hitMask;
}

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           unsigned layerMask, TriggerQuery triggers) {
    RaycastHit ignored;
    return raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

void PhysicsWorld::syncTransforms() {
    impl_->sync();
}

void PhysicsWorld::step(float dt) {
    if (!(dt > 0))
        return;
    startAfresh();
    WorldImpl& w = *impl_;
    w.sync();
    for (auto& b : w.bodies) {
        b->preStepVelocity = toGlm(b->body->getLinearVelocity());
        w.pushWheels(*b, dt);
    }
    w.triggerHits.clear();
    w.engageMovers(dt);
    w.testMoverTriggers();
    w.world.stepSimulation(dt, 0, dt);
    w.movedSinceList();  // Bullet moved the bodies and their boxes
    w.tidyRestingTree();
    w.lastStep = dt;
    ++w.steps;
    w.readBack(dt);
    w.collectTouches();
    w.dispatch();
    // Callbacks may have moved things; rays must see that.
    w.needsSync = true;
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
    Stats s;
    s.bodies = static_cast<int>(impl_->bodies.size());
    s.colliders = static_cast<int>(impl_->colliders.size());
    s.movingColliders = impl_->movingCount;
    s.overlaps = static_cast<int>(impl_->overlaps.size());
    s.steps = earlierSteps_ + impl_->steps;
    return s;
}

void PhysicsWorld::onFixedStep(Engine&, float dt) {
    step(dt);
}

void PhysicsWorld::onFrameBegin(Engine&) {
    impl_->needsSync = true;
}

// ---- registration --------------------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.proxy_)
        return;
    startAfresh();
    WorldImpl& w = *impl_;
    auto proxy = std::make_unique<ColliderProxy>();
    proxy->owner = &collider;
    proxy->slot = w.colliders.size();
    proxy->order = w.registrations++;
    ColliderProxy& p = *proxy;
    w.colliders.push_back(std::move(proxy));
    collider.proxy_ = &p;
    collider.world_ = this;
    w.attachCollider(p, w.findBody(collider.gameObject(), nullptr));
    w.needsSync = true;
}

void PhysicsWorld::removeCollider(Collider& collider) {
    ColliderProxy* p = collider.proxy_;
    if (!p)
        return;
    WorldImpl& w = *impl_;
    w.detachCollider(*p);
    const std::size_t slot = p->slot;
    if (slot + 1 != w.colliders.size()) {
        std::swap(w.colliders[slot], w.colliders.back());
        w.colliders[slot]->slot = slot;
    }
    w.colliders.pop_back();
    collider.proxy_ = nullptr;
    collider.world_ = nullptr;
}

void PhysicsWorld::refreshCollider(Collider& collider) {
    if (!collider.proxy_)
        return;
    removeCollider(collider);
    addCollider(collider);
}

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.proxy_)
        return;
    startAfresh();
    WorldImpl& w = *impl_;
    auto proxy = std::make_unique<BodyProxy>();
    BodyProxy& b = *proxy;
    b.owner = &rb;
    b.slot = w.bodies.size();
    b.order = w.registrations++;
    b.info = ObjectInfo{nullptr,
                        &b,
                        rb.gameObject().layer(),
                        false,
                        false,
                        true,
                        rb.isKinematic() ? Motion::Kinematic : Motion::Dynamic,
                        b.order};
    b.compound = std::make_unique<BodyShape>();
    btRigidBody::btRigidBodyConstructionInfo ci(rb.isKinematic() ? 0 : rb.mass(), nullptr, b.compound.get());
    b.body = std::make_unique<btRigidBody>(ci);
    if (rb.isKinematic()) {
        b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.body->setActivationState(DISABLE_DEACTIVATION);
    }
    w.bodies.push_back(std::move(proxy));
    rb.proxy_ = &b;
    rb.world_ = this;

    // Claim the colliders and wheels below, down to the next body.
    auto claim = [&](auto&& self, GameObject& o) -> void {
        for (Rigidbody* other : o.getComponents<Rigidbody>())
            if (other != &rb && other->proxy_)
                return;
        for (Collider* c : o.getComponents<Collider>())
            if (c->proxy_ && c->proxy_->body != &b) {
                w.detachCollider(*c->proxy_);
                w.attachCollider(*c->proxy_, &b);
            }
        for (WheelCollider* wheel : o.getComponents<WheelCollider>())
            if (wheel->world_) {
                removeWheel(*wheel);
                addWheel(*wheel);
            }
        for (GameObject* child : o.children())
            self(self, *child);
    };
    claim(claim, rb.gameObject());
    w.rebuildCompound(b);
    b.body->setWorldTransform(bodyTransformOf(b));
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.seenChange = rb.gameObject().transform().changeCount();
    w.addObject(*b.body, b.info);
    w.bodiesStale = true;
    rb.pushSettings();
    if (!rb.isKinematic()) {
        b.body->setLinearVelocity(toBt(rb.storedVelocity_));
        b.body->setAngularVelocity(toBt(rb.storedAngularVelocity_));
    }
    for (ColliderProxy* t : b.triggers)
        w.placeFollower(*t, b);
    w.needsSync = true;
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    BodyProxy* bp = rb.proxy_;
    if (!bp)
        return;
    WorldImpl& w = *impl_;
    BodyProxy& b = *bp;
    rb.storedVelocity_ = toGlm(b.body->getLinearVelocity());
    rb.storedAngularVelocity_ = toGlm(b.body->getAngularVelocity());
    b.rig.reset();
    w.purgeTouches(&b.info, nullptr);
    w.removeObject(*b.body);
    rb.proxy_ = nullptr;
    rb.world_ = nullptr;
    // Its object need not mark its moves any more (the bodies get their marks anew).
    w.bodiesStale = true;
    if (rb.gameObject().transform().moveMarks() == w.marks)
        rb.gameObject().transform().setMoveMark(nullptr, 0);
    // What rode on the body goes back on its own (or onto a body further up).
    std::vector<ColliderProxy*> riders = b.solids;
    riders.insert(riders.end(), b.triggers.begin(), b.triggers.end());
    std::vector<WheelCollider*> wheels = b.wheels;
    w.collidersChanged();
    for (ColliderProxy* p : riders) {
        w.purgeTouches(&p->info, p->owner);
        if (p->object) {
            w.removeObject(*p->object);
            p->object.reset();
        }
        p->body = nullptr;
        p->childIndex = -1;
    }
    b.solids.clear();
    b.triggers.clear();
    b.wheels.clear();
    for (WheelCollider* wheel : wheels) {
        wheel->body_ = nullptr;
        wheel->index_ = -1;
        wheel->world_ = nullptr;
    }
    const std::size_t slot = b.slot;
    std::unique_ptr<BodyProxy> owned = std::move(w.bodies[slot]);
    if (slot + 1 != w.bodies.size()) {
        std::swap(w.bodies[slot], w.bodies.back());
        w.bodies[slot]->slot = slot;
    }
    w.bodies.pop_back();
    for (ColliderProxy* p : riders)
        w.attachCollider(*p, w.findBody(p->owner->gameObject(), &rb));
    for (WheelCollider* wheel : wheels)
        if (wheel->isActiveAndEnabled())
            addWheel(*wheel);
    w.needsSync = true;
}

void PhysicsWorld::addWheel(WheelCollider& wheel) {
    startAfresh();
    WorldImpl& w = *impl_;
    wheel.world_ = this;
    BodyProxy* b = w.findBody(wheel.gameObject(), nullptr);
    wheel.body_ = b ? b->owner : nullptr;
    wheel.index_ = -1;
    if (b) {
        if (std::find(b->wheels.begin(), b->wheels.end(), &wheel) == b->wheels.end())
            b->wheels.push_back(&wheel);
        w.rigChanged(*b);
    }
    w.needsSync = true;
}

void PhysicsWorld::removeWheel(WheelCollider& wheel) {
    if (Rigidbody* rb = wheel.body_)
        if (BodyProxy* b = rb->proxy_) {
            b->wheels.erase(std::remove(b->wheels.begin(), b->wheels.end(), &wheel), b->wheels.end());
            impl_->rigChanged(*b);
        }
    wheel.body_ = nullptr;
    wheel.index_ = -1;
    wheel.world_ = nullptr;
    wheel.rpm_ = 0;
    wheel.grounded_ = false;
}

}  // namespace tv
