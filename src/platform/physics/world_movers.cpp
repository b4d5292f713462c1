// Colliders moved by their transforms, kept in the world's own list (see MoverSet): following
// their objects, joining Bullet's world beside simulated bodies, and meeting trigger volumes.
#include <algorithm>
#include <cstring>

#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/trigger_overlap.hpp"
#include "platform/physics/world_impl.hpp"

namespace tv::physics_detail {
namespace {

// A tracked mover joins Bullet's world while within this many units of a simulated body's box
// (more its step's travel), and leaves it once no body has come that near for this many steps.
constexpr btScalar kEngageReach = 1.0f;
constexpr uint64_t kEngageLinger = 25;

/// True when two values hold the same bits: a few integer compares where comparing floats takes
/// one (with its unordered case) per component. Values equal as numbers but not in bits (0 and
/// -0) count as a change, which only costs working out what follows from them again.
template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

/// Before a mover's first turn since the last step: how it stood then.
void keepStepRotation(ColliderProxy& p, uint64_t steps) {
    if (p.turnedStep == steps)
        return;
    p.stepRotation = p.moverRotation;
    p.turnedStep = steps;
}

}  // namespace

bool WorldImpl::trackable(const ColliderProxy& p) const {
    // Triangle meshes keep Bullet's own tests; a moving trigger stays in Bullet, where it meets
    // static and tracked colliders alike.
    return !p.body && !p.info.trigger && p.shape && p.shape->isConvex();
}

void WorldImpl::startTracking(ColliderProxy& p) {
    removeObject(*p.object);
    p.inBullet = false;
    p.info.tracked = true;
    p.wantedStep = 0;
    // Where it stood until now, as it stood at the last step.
    const btTransform& standing = p.object->getWorldTransform();
    p.moverPosition = toGlm(standing.getOrigin());
    p.moverRotation = glm::normalize(toGlm(standing.getRotation()));
    p.stepPosition = p.moverPosition;
    p.stepRotation = p.moverRotation;
    p.syncedStep = steps;
    p.turnedStep = steps;
    p.placed = true;
    p.basisStale = false;
    const Transform& t = p.owner->gameObject().transform();
    turnMover(p, t);
    // The rotation taken above is where it stood, not where its object stands now: the first
    // move looks at the object's.
    p.moverTurns = t.turnCount() + 1;
    movers.add(p, moverBox(p));
}

void WorldImpl::turnMover(ColliderProxy& p, const Transform& t) {
    // The box of the shape turned, about its own centre: Bullet's box of the shape placed at the origin.
    btVector3 low, high;
    p.shape->getAabb(btTransform(toBt(p.moverRotation)), low, high);
    p.boxLow = toGlm(low);
    p.boxHigh = toGlm(high);
    p.moverScale = t.localScale();
    p.centreOffset = p.moverRotation * (p.owner->center() * p.moverScale);
}

btDbvtVolume WorldImpl::moverBox(const ColliderProxy& p) const {
    const btVector3 at = toBt(p.moverPosition);
    return btDbvtVolume::FromMM(at + toBt(p.boxLow), at + toBt(p.boxHigh));
}

void WorldImpl::placeMover(ColliderProxy& p) {
    if (p.placed)
        return;
    btTransform& place = p.object->getWorldTransform();
    if (p.basisStale)
        place.setRotation(toBt(p.moverRotation));
    place.setOrigin(toBt(p.moverPosition));
    p.placed = true;
    p.basisStale = false;
}

void WorldImpl::stopTracking(ColliderProxy& p) {
    if (!p.info.tracked)
        return;
    movers.remove(p);
    engaged.erase(std::remove(engaged.begin(), engaged.end(), &p), engaged.end());
    p.info.tracked = false;
    p.inBullet = false;
}

void WorldImpl::moveMover(ColliderProxy& p, const Transform& t) {
    if (p.syncedStep != steps) {
        p.stepPosition = p.moverPosition;
        p.syncedStep = steps;
    }
    if (!t.parent()) {
        // At the top of the hierarchy (as traffic is) the local values are the world's, and
        // most moves are not turns: the box and the offset of the last turn still hold. Nor is
        // every setting of the rotation a turn (traffic sets it with the position each frame).
        if (const uint32_t turns = t.turnCount(); turns != p.moverTurns) {
            p.moverTurns = turns;
            const glm::quat& r = t.localRotation();
            if (!sameBits(r, p.moverRotation) || !sameBits(t.localScale(), p.moverScale)) {
                keepStepRotation(p, steps);
                p.moverRotation = r;
                p.basisStale = true;
                turnMover(p, t);
            }
        }
        p.moverPosition = t.localPosition() + p.centreOffset;
    } else {
        p.moverTurns = t.turnCount() + 1;  // a turn up the chain is not counted here: look each time
        const glm::quat r = t.rotation();
        if (!sameBits(r, p.moverRotation)) {
            keepStepRotation(p, steps);
            p.moverRotation = r;
            p.basisStale = true;
            turnMover(p, t);
        }
        const glm::vec3& centre = p.owner->center();
        p.moverPosition = centre == glm::vec3(0) ? t.position() : t.transformPoint(centre);
    }
    p.placed = false;
    const btVector3 at = toBt(p.moverPosition);
    movers.update(p.moverSlot, at + toBt(p.boxLow), at + toBt(p.boxHigh));
    if (p.inBullet) {
        // In Bullet's world beside a body: Bullet needs it where it is.
        placeMover(p);
        world.updateSingleAabb(p.object.get());
    }
}

void WorldImpl::engage(ColliderProxy& m) {
    m.wantedStep = steps;
    if (m.inBullet)
        return;
    placeMover(m);
    // Bullet takes its speed from where it stood at the last step.
    if (m.syncedStep == steps)
        m.object->setInterpolationWorldTransform(
            toBt(m.stepPosition, m.turnedStep == steps ? m.stepRotation : m.moverRotation));
    else
        m.object->setInterpolationWorldTransform(m.object->getWorldTransform());
    addObject(*m.object, m.info);
    m.inBullet = true;
    engaged.push_back(&m);
}

void WorldImpl::engageMovers(float dt) {
    if (movers.empty())
        return;
    // Bullet finds contacts between the shapes as they stand before the step, so a mover within
    // reach of a body's box (which covers the body's last move) is all it needs to see.
    for (auto& b : bodies) {
        const btBroadphaseProxy* handle = b->body->getBroadphaseHandle();
        if (b->info.motion != Motion::Dynamic || !handle)
            continue;
        const btScalar reach = kEngageReach + b->body->getLinearVelocity().length() * dt;
        const btVector3 margin(reach, reach, reach);
        const btDbvtVolume box = btDbvtVolume::FromMM(handle->m_aabbMin - margin, handle->m_aabbMax + margin);
        movers.query(box, [&](ColliderProxy& m, const btDbvtVolume&) {
            if (pairAllowed(b->info, m.info))
                engage(m);
        });
    }
    for (std::size_t i = 0; i < engaged.size();) {
        ColliderProxy& m = *engaged[i];
        if (steps - m.wantedStep <= kEngageLinger) {
            ++i;
            continue;
        }
        removeObject(*m.object);
        m.inBullet = false;
        engaged[i] = engaged.back();
        engaged.pop_back();
    }
}

const std::vector<ColliderProxy*>& WorldImpl::triggerObjects() {
    if (triggersStale) {
        triggersStale = false;
        triggers.clear();
        for (auto& p : colliders)
            if (p->object && p->info.trigger)
                triggers.push_back(p.get());
    }
    return triggers;
}

void WorldImpl::testMoverTriggers() {
    if (movers.empty())
        return;
    for (ColliderProxy* t : triggerObjects()) {
        const btBroadphaseProxy* handle = t->object->getBroadphaseHandle();
        if (!handle)
            continue;
        const btDbvtVolume box = btDbvtVolume::FromMM(handle->m_aabbMin, handle->m_aabbMax);
        movers.query(box, [&](ColliderProxy& m, const btDbvtVolume&) {
            if (!pairAllowed(t->info, m.info))
                return;
            if (!t->info.testable) {
                engage(m);  // a triangle-mesh trigger: Bullet tests the pair
                return;
            }
            placeMover(m);
            int childT = -1, childM = -1;
            if (objectsOverlap(*t->object, *m.object, childT, childM))
                addTriggerHit(&t->info, &m.info, childT, childM);
        });
    }
}

void WorldImpl::addTriggerHit(ObjectInfo* i0, ObjectInfo* i1, int child0, int child1) {
    const bool swapped = registeredBefore(*i1, *i0);
    triggerHits.push_back({swapped ? i1 : i0, swapped ? i0 : i1, swapped ? child1 : child0,
                           swapped ? child0 : child1, nullptr, swapped});
}

}  // namespace tv::physics_detail
