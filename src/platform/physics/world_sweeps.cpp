// Sphere sweeps: what a round probe (a camera on its boom) would bump into on its way.
#include <cmath>

#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/world_impl.hpp"

namespace tv {
using namespace physics_detail;

namespace {

/// The first solid a sweep meets, skipping what the world's rules and the caller skip.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, unsigned mask, TriggerQuery triggers,
                  const BodyProxy* ignore)
        : ClosestConvexResultCallback(from, to), mask_(mask), triggers_(triggers), ignore_(ignore) {}

    // Replaces Bullet's group and mask filter outright, since the base version is not called;
    // layers and triggers are judged by accepts() alone.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* info = static_cast<const ObjectInfo*>(object.getUserPointer());
        return !(info && info->tracked) && accepts(object);  // tracked movers: see sweepMovers
    }
    bool accepts(const btCollisionObject& object) const {
        const auto* info = static_cast<const ObjectInfo*>(object.getUserPointer());
        // The range test must precede the shift, because shifting by a negative or too large count
        // is undefined. With mask 0b101, layer 2 gives 1 and passes, while layer 1 gives 0 and is
        // refused.
        if (!info || info->layer < 0 || info->layer >= layers::Count || !(mask_ >> info->layer & 1u))
            return false;
        // Without the null test, a sweep that ignores nobody would skip objects that have no body.
        if (ignore_ && info->body == ignore_)
            return false;
        return !(info->trigger && triggers_ == TriggerQuery::Ignore);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const auto* info = static_cast<const ObjectInfo*>(r.m_hitCollisionObject->getUserPointer());
        // Bullet reports only hits at least as near as the best so far, so overwriting this keeps
        // it paired with the stored hit object. An object with its own collider needs no child
        // index and gets -1.
        hitChild = info && !info->collider && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    int hitChild = -1;

  private:
    unsigned mask_;
    TriggerQuery triggers_;
    const BodyProxy* ignore_;
};

/// The sweep against the movers Bullet's world does not hold.
void sweepMovers(WorldImpl& w, const btConvexShape& shape, const btTransform& from, const btTransform& to,
                 SweepCallback& callback) {
    if (w.movers.empty())
        return;
    btVector3 low, high;
    shape.getAabb(from, low, high);
    btVector3 endLow, endHigh;
    shape.getAabb(to, endLow, endHigh);
    // Joining the start and end boxes covers the whole straight path: radius 0.5 moving from x = 0
    // to 10 gives -0.5 to 10.5.
    low.setMin(endLow);
    high.setMax(endHigh);
    const btScalar allowed = 0;  // as convexSweepTest allows by default
    w.movers.query(btDbvtVolume::FromMM(low, high), [&](ColliderProxy& m, const btDbvtVolume&) {
        btCollisionObject& object = *m.object;
        // Must run before the test below reads the object's world transform.
        w.placeMover(m);
        // Calls accepts() directly, because needsCollision() refuses tracked objects.
        if (callback.accepts(object))
            btCollisionWorld::objectQuerySingle(&shape, from, to, &object, object.getCollisionShape(),
                                                object.getWorldTransform(), callback, allowed);
    });
}

}  // namespace

bool PhysicsWorld::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              RaycastHit& hit, float maxDistance, unsigned layerMask, const Rigidbody* ignore,
                              TriggerQuery triggers) {
    const float length = glm::length(direction);
    // The negated comparisons also refuse NaN, which a plain "less or equal" test would let
    // through.
    if (!(length > 1e-6f) || !(maxDistance > 0) || !std::isfinite(maxDistance) || !(radius > 0))
        return false;
    WorldImpl& w = impl();
    if (w.needsSync)
        w.sync();
    // Unit length makes maxDistance a true distance: direction (0, 0, 5) with maxDistance 10 ends
    // 10 units away, not 50.
    const glm::vec3 way = direction / length;
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + way * maxDistance);
    // Stays null if no body belongs to `ignore`, and then nothing is skipped.
    const BodyProxy* ignored = nullptr;
    if (ignore)
        for (const auto& body : w.bodies)
            if (body->owner == ignore)
                ignored = body.get();
    SweepCallback callback(from, to, layerMask, triggers, ignored);
    const btSphereShape sphere(radius);
    const btTransform start(btQuaternion::getIdentity(), from), end(btQuaternion::getIdentity(), to);
    w.world.convexSweepTest(&sphere, start, end, callback);
    // Shares the callback with the world sweep, so a mover replaces that hit only if it is nearer.
    sweepMovers(w, sphere, start, end, callback);
    if (!callback.hasHit())
        return false;
    const auto* info = static_cast<const ObjectInfo*>(callback.m_hitCollisionObject->getUserPointer());
    Collider* collider = info ? w.colliderOf(*info, callback.hitChild) : nullptr;
    if (!collider)
        return false;
    // This is how far the sphere's centre travels, not the distance to hit.point: fraction 0.25 of
    // 20 gives 5.
    hit.distance = callback.m_closestHitFraction * maxDistance;
    hit.point = toGlm(callback.m_hitPointWorld);
    const glm::vec3 n = toGlm(callback.m_hitNormalWorld);
    // A normal too short to normalise would give NaN, so the reverse of the sweep direction stands
    // in.
    hit.normal = glm::length(n) > 1e-6f ? glm::normalize(n) : -way;
    hit.collider = collider;
    hit.rigidbody = collider->attachedRigidbody();
    hit.gameObject = &collider->gameObject();
    hit.bodyObject = &collider->bodyObject();
    return true;
}

}  // namespace tv
