// Registration: colliders, bodies and wheels entering and leaving the Bullet world.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/trigger_overlap.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/physics/world_impl.hpp"

namespace tv::physics_detail {
namespace {

constexpr float kMinExtent = 0.001f;
constexpr float kBroadphasePrediction = 2.0f;  // in half sizes of the moving box

glm::vec3 worldScaleOf(const Transform& t) {
    const glm::mat4& m = t.localToWorld();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

float maxOf(float a, float b) {
    return a > b ? a : b;
}

std::unique_ptr<btCollisionShape> buildConvex(const ColliderShape& s, const glm::vec3& scale) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            const glm::vec3 half = glm::max(s.size * scale * 0.5f, glm::vec3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(toBt(half));
            // Bullet keeps the margin inside the box; thin boxes need a thin margin.
            box->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
            return box;
        }
        case ColliderShape::Kind::Sphere: {
            const float r = std::max(s.radius * maxOf(scale.x, maxOf(scale.y, scale.z)), kMinExtent);
            return std::make_unique<btSphereShape>(r);
        }
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(s.axis, 0, 2);
            const float along = scale[axis];
            const float across = maxOf(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float r = std::max(s.radius * across, kMinExtent);
            const float cylinder = std::max(s.height * along - 2 * r, 0.0f);
            if (axis == 0)
                return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (axis == 2)
                return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
        case ColliderShape::Kind::Mesh:
            break;
    }
    return nullptr;
}

}  // namespace

bool WorldImpl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const auto* a = static_cast<const ObjectInfo*>(o0->getUserPointer());
    const auto* b = static_cast<const ObjectInfo*>(o1->getUserPointer());
    if (!a || !b)
        return true;  // objects the world does not own keep Bullet's own rules
    if (a->tracked || b->tracked) {
        // A tracked mover meets simulated bodies in Bullet; its trigger overlaps are ours (see
        // testMoverTriggers), but for the shapes only Bullet can test.
        const ObjectInfo& other = a->tracked ? *b : *a;
        const bool inBullet = other.trigger ? !other.testable : other.motion == Motion::Dynamic;
        if (other.tracked || !inBullet)
            return false;
    }
    return owner->pairAllowed(*a, *b);
}

bool WorldImpl::pairAllowed(const ObjectInfo& a, const ObjectInfo& b) const {
    if (a.body && a.body == b.body)
        return false;  // parts of one body never meet
    if (!layersCollide(a.layer, b.layer))
        return false;
    if (a.trigger && b.trigger)
        return false;
    if (a.trigger || b.trigger)
        return a.motion != Motion::Static || b.motion != Motion::Static;
    return a.motion == Motion::Dynamic || b.motion == Motion::Dynamic;
}

void WorldImpl::beforeSubstep(btDynamicsWorld* dynamics, btScalar dt) {
    // Wheels push before gravity and the solver run, not after as Bullet's actions do: a car at
    // rest then reads a speed of zero instead of the suspension's kick of the moment.
    auto* self = static_cast<WorldImpl*>(dynamics->getWorldUserInfo());
    for (auto& body : self->bodies)
        if (body->rig && body->body->isActive()) {
            body->rig->step(*body->body, dt, *body->wheelRays);
            body->wheelRays->forgetNearby();
        }
}

WorldImpl::WorldImpl() {
    filter.owner = this;
    dispatcher.owner = this;
    dispatcher.setNearCallback(&WorldImpl::nearCallback);
    world.setInternalTickCallback(&WorldImpl::beforeSubstep, this, true);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Static colliders only change when we move them, and then we update them ourselves.
    world.setForceUpdateAllAabbs(false);
    // Traffic moves a few tens of centimetres per step. Broadphase boxes stretched ahead of
    // each mover by its size let it travel many steps before its tree leaf is re-inserted and
    // searched against the world again; without this every moving collider paid a tree search
    // per step. Longer stretches give more pairs whose own boxes do not meet, which the pair
    // callback drops cheaply.
    broadphase.setVelocityPrediction(kBroadphasePrediction);
    layerMatrix.fill(~0u);
}

WorldImpl::~WorldImpl() {
    // Components may outlive a world made by hand (tests); leave them unregistered, not dangling.
    for (auto& body : bodies) {
        for (WheelCollider* wheel : body->wheels) {
            wheel->body_ = nullptr;
            wheel->index_ = -1;
            wheel->world_ = nullptr;
        }
        world.removeRigidBody(body->body.get());
        body->owner->proxy_ = nullptr;
        body->owner->world_ = nullptr;
    }
    for (auto& proxy : colliders) {
        if (proxy->object)
            removeObject(*proxy->object);
        proxy->owner->proxy_ = nullptr;
        proxy->owner->world_ = nullptr;
    }
}

BodyProxy* WorldImpl::findBody(GameObject& object, const Rigidbody* skip) const {
    for (GameObject* o = &object; o; o = o->parent())
        for (Rigidbody* rb : o->getComponents<Rigidbody>())
            if (rb != skip && rb->proxy_)
                return rb->proxy_;
    return nullptr;
}

void WorldImpl::addObject(btRigidBody& object, const ObjectInfo& info) {
    movedSinceList();
    object.setUserPointer(const_cast<ObjectInfo*>(&info));
    world.addRigidBody(&object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void WorldImpl::removeObject(btRigidBody& object) {
    movedSinceList();
    if (object.getBroadphaseHandle())  // a tracked mover may be out of the world
        world.removeRigidBody(&object);
}

void WorldImpl::readdObject(btRigidBody& object) {
    // Taking an object out and back in makes the broadphase ask the pair filter again.
    movedSinceList();
    if (!object.getBroadphaseHandle())
        return;  // a tracked mover out of the world: asked when it comes in
    world.removeRigidBody(&object);
    world.addRigidBody(&object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void WorldImpl::purgeTouches(const ObjectInfo* info, const Collider* collider) {
    auto involved = [&](const Touch& t) {
        return t.a == info || t.b == info || t.colliderA == collider || t.colliderB == collider;
    };
    overlaps.erase(std::remove_if(overlaps.begin(), overlaps.end(), involved), overlaps.end());
    contacts.erase(std::remove_if(contacts.begin(), contacts.end(), involved), contacts.end());
}

void WorldImpl::makeStandalone(ColliderProxy& p) {
    Collider& c = *p.owner;
    const Transform& t = c.gameObject().transform();
    const ColliderShape desc = c.shape();
    p.info = ObjectInfo{&p,
                        nullptr,
                        c.gameObject().layer(),
                        c.isTrigger(),
                        false,
                        overlapTestable(*p.shape),
                        Motion::Static,
                        p.order};
    btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, p.shape.get());
    p.object = std::make_unique<btRigidBody>(ci);
    int flags = p.object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger())
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    p.object->setCollisionFlags(flags);
    p.object->setWorldTransform(colliderPlacement(t, desc.center));
    p.object->setInterpolationWorldTransform(p.object->getWorldTransform());
    p.seenChange = t.changeCount();
    addObject(*p.object, p.info);
}

void WorldImpl::attachCollider(ColliderProxy& p, BodyProxy* body) {
    Collider& c = *p.owner;
    const Transform& t = c.gameObject().transform();
    const ColliderShape desc = c.shape();
    const glm::vec3 scale = worldScaleOf(t);
    const bool dynamicPart = body && !c.isTrigger();

    p.shape.reset();
    p.meshArray.reset();
    p.meshGrid.reset();
    if (desc.kind == ColliderShape::Kind::Mesh) {
        const bool usable = desc.mesh && desc.mesh->indices.size() >= 3 && !desc.mesh->vertices.empty();
        if (!usable) {
            p.shape = std::make_unique<btEmptyShape>();
        } else if (dynamicPart) {
            // A moving body cannot be hollow: it collides with the hull of its triangles.
            auto hull = std::make_unique<btConvexHullShape>();
            for (const glm::vec3& v : desc.mesh->vertices)
                hull->addPoint(toBt(v * scale), false);
            hull->recalcLocalAabb();
            hull->optimizeConvexHull();
            p.shape = std::move(hull);
        } else {
            p.meshVertices.clear();
            p.meshVertices.reserve(desc.mesh->vertices.size() * 3);
            for (const glm::vec3& v : desc.mesh->vertices) {
                const glm::vec3 s = v * scale;
                p.meshVertices.insert(p.meshVertices.end(), {s.x, s.y, s.z});
            }
            const std::size_t usableIndices = desc.mesh->indices.size() / 3 * 3;
            p.meshIndices.assign(desc.mesh->indices.begin(), desc.mesh->indices.begin() + usableIndices);
            const int vertexCount = static_cast<int>(desc.mesh->vertices.size());
            for (int& i : p.meshIndices)
                i = std::clamp(i, 0, vertexCount - 1);
            p.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(p.meshIndices.size() / 3), p.meshIndices.data(),
                3 * static_cast<int>(sizeof(int)), vertexCount, p.meshVertices.data(),
                3 * static_cast<int>(sizeof(float)));
            p.shape = std::make_unique<btBvhTriangleMeshShape>(p.meshArray.get(), true);
            if (p.meshIndices.size() > 3 * kFewRayTriangles)
                p.meshGrid = std::make_unique<TriangleGrid>(p.meshVertices, p.meshIndices);
        }
    } else {
        p.shape = buildConvex(desc, scale);
    }

    p.body = body;
    p.childIndex = -1;
    collidersChanged();
    if (!body) {
        makeStandalone(p);
        return;
    }
    const Transform& bt = body->owner->gameObject().transform();
    const glm::quat inverseBody = glm::inverse(bt.rotation());
    p.localRotation = glm::normalize(inverseBody * t.rotation());
    p.localPosition = inverseBody * (t.transformPoint(desc.center) - bt.position());
    if (c.isTrigger()) {
        // A trigger on a body is its own object that rides along; it must not push its body.
        p.info = ObjectInfo{
            &p,     body, c.gameObject().layer(), true, false, overlapTestable(*p.shape), body->info.motion,
            p.order};
        btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, p.shape.get());
        p.object = std::make_unique<btRigidBody>(ci);
        p.object->setCollisionFlags(p.object->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
        p.object->setActivationState(DISABLE_DEACTIVATION);
        placeFollower(p, *body);
        p.object->setInterpolationWorldTransform(p.object->getWorldTransform());
        addObject(*p.object, p.info);
        body->triggers.push_back(&p);
    } else {
        body->solids.push_back(&p);
        rebuildCompound(*body);
    }
}

void WorldImpl::detachCollider(ColliderProxy& p) {
    // Its object need not mark its moves any more; the watch list is rebuilt before the next
    // sync and marks whatever it still follows.
    p.owner->gameObject().transform().setMoveMark(nullptr, 0);
    purgeTouches(&p.info, p.owner);
    collidersChanged();
    stopTracking(p);
    if (p.object) {
        removeObject(*p.object);
        p.object.reset();
        if (p.info.motion == Motion::Moving)
            --movingCount;
    }
    if (BodyProxy* body = p.body) {
        auto drop = [&p](std::vector<ColliderProxy*>& list) {
            list.erase(std::remove(list.begin(), list.end(), &p), list.end());
        };
        drop(body->triggers);
        const bool wasSolid = std::find(body->solids.begin(), body->solids.end(), &p) != body->solids.end();
        drop(body->solids);
        p.body = nullptr;
        if (wasSolid)
            rebuildCompound(*body);
    }
    p.childIndex = -1;
}

void WorldImpl::rebuildCompound(BodyProxy& body) {
    movedSinceList();  // the body's box changes with its shape
    btCompoundShape& compound = *body.compound;
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    if (!body.owner->comSet_) {
        glm::vec3 sum(0);
        for (ColliderProxy* p : body.solids)
            sum += p->localPosition;
        body.com = body.solids.empty() ? glm::vec3(0) : sum / static_cast<float>(body.solids.size());
    }
    int index = 0;
    for (ColliderProxy* p : body.solids) {
        p->childIndex = index++;
        compound.addChildShape(toBt(p->localPosition - body.com, p->localRotation), p->shape.get());
    }
    updateMassProperties(body);
    // (A part that is a triangle mesh leaves the body's trigger overlaps to Bullet's own tests.)
    body.info.testable = overlapTestable(*body.compound);
    if (body.body && body.body->getBroadphaseHandle()) {
        // Old contact caches refer to the children as they were.
        world.getPairCache()->cleanProxyFromPairs(body.body->getBroadphaseHandle(), &dispatcher);
        body.body->setWorldTransform(bodyTransformOf(body));
        world.updateSingleAabb(body.body.get());
    }
    if (!body.wheels.empty())
        rigChanged(body);
    else
        body.rigDirty = false;
}

void WorldImpl::updateMassProperties(BodyProxy& body) {
    if (!body.body)
        return;
    Rigidbody& rb = *body.owner;
    if (rb.isKinematic_) {
        body.body->setMassProps(0, btVector3(0, 0, 0));
        return;
    }
    btVector3 inertia(0, 0, 0);
    if (body.compound->getNumChildShapes() > 0)
        body.compound->calculateLocalInertia(rb.mass_, inertia);
    const float minimum = rb.mass_ * 0.05f;  // a body without colliders still turns
    inertia.setValue(std::max(inertia.x(), minimum), std::max(inertia.y(), minimum),
                     std::max(inertia.z(), minimum));
    body.body->setMassProps(rb.mass_, inertia);
    body.body->updateInertiaTensor();
}

btTransform bodyTransformOf(const BodyProxy& body) {
    const Transform& t = body.owner->gameObject().transform();
    const glm::quat r = t.rotation();
    return toBt(t.position() + r * body.com, r);
}

void WorldImpl::rebuildRig(BodyProxy& body) {
    body.rigDirty = false;
    body.rig.reset();
    for (WheelCollider* wheel : body.wheels)
        wheel->index_ = -1;
    if (body.wheels.empty() || body.owner->isKinematic_)
        return;
    if (!body.wheelRays)
        body.wheelRays = std::make_unique<WheelRays>(*this, body);
    body.rig = std::make_unique<WheelRig>();
    const Transform& bt = body.owner->gameObject().transform();
    const glm::quat inverseBody = glm::inverse(bt.rotation());
    body.wheelSpin.assign(body.wheels.size(), 0.0f);
    int index = 0;
    for (WheelCollider* wheel : body.wheels) {
        const glm::vec3 local = inverseBody * (wheel->transform().position() - bt.position());
        const float travel = std::max(wheel->suspensionDistance, 0.01f);
        RigWheel mounted;
        mounted.mount = toBt(local + glm::vec3(0, travel, 0) - body.com);
        mounted.restLength = travel;
        mounted.travel = travel;
        mounted.radius = std::max(wheel->radius, 0.01f);
        body.rig->wheels.push_back(mounted);
        wheel->index_ = index++;
    }
    body.rig->reset();
    // A car at rest may sleep as any body does; its motor wakes it (see pushWheels).
    body.body->forceActivationState(ACTIVE_TAG);
    body.body->activate(true);
}

}  // namespace tv::physics_detail
