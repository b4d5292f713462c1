// One physics step: transforms in, Bullet step, transforms out, then the step's events.
#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/compound_pairs.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/trigger_overlap.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/physics/world_impl.hpp"

namespace tv::physics_detail {
namespace {

// A trigger counts as entered once the shapes overlap; solids count as touching slightly earlier,
// because resting contacts hover around zero distance.
constexpr float kTriggerDepth = 0.0f;
constexpr float kContactGap = 0.01f;
constexpr float kTwoPi = 6.2831853f;

// The resting tree is rebuilt after this many new leaves, or a quarter of its size if larger.
constexpr int kRestingRegrowth = 8;
// ... and at least this many steps after the last rebuild even when nothing has joined.
constexpr int kRestingMinAge = 64;

// Below this rolling speed (units per second) a driven wheel's resistance fades to nothing.
constexpr float kResistanceFade = 0.3f;
// What a wheel in the air "stands on" for its resistance.
constexpr Surface kNoGround{};

// Speed of the ground under a wheel along the way the wheel points, units per second.
float rollingSpeed(const btRigidBody& chassis, RigWheel& wheel) {
    const btVector3& contact = wheel.contactPoint;
    steeringTurn(wheel);
    const btVector3 along =
        wheel.steering == 0 ? btVector3(0, 0, 1) : btVector3(wheel.steerSin, 0, wheel.steerCos);
    const btVector3 heading = chassis.getWorldTransform().getBasis() * along;
    return chassis.getVelocityInLocalPoint(contact - chassis.getCenterOfMassPosition()).dot(heading);
}

// std::fmod(degrees, 360) without the library call for the turn of a step or two, where one
// subtraction is exact (Sterbenz: it halves at most): the same value to the last bit.
float wrapSpin(float degrees) {
    if (degrees >= 360.0f && degrees < 720.0f)
        return degrees - 360.0f;
    if (degrees <= -360.0f && degrees > -720.0f) {
        const float wrapped = degrees + 360.0f;
        return wrapped == 0 ? -0.0f : wrapped;  // fmod keeps the sign of a whole turn back
    }
    if (degrees > -360.0f && degrees < 360.0f)
        return degrees;
    return std::fmod(degrees, 360.0f);
}

// Pairs in the order their objects were registered, so that events come in the same order
// whatever addresses the allocator handed out.
bool touchLess(const Touch& x, const Touch& y) {
    return x.a != y.a ? registeredBefore(*x.a, *y.a) : registeredBefore(*x.b, *y.b);
}
bool recordLess(const PairRecord& x, const PairRecord& y) {
    return x.a != y.a ? registeredBefore(*x.a, *y.a) : registeredBefore(*x.b, *y.b);
}

}  // namespace

SteppingWorld::SteppingWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration),
      treeBroadphase_(dynamic_cast<btDbvtBroadphase*>(broadphase)) {
    // Our island manager in place of Bullet's, made and freed as Bullet makes and frees its own.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(StepIslands), 16)) StepIslands(*this);
    m_ownsIslandManager = true;
}

void SteppingWorld::addRigidBody(btRigidBody* body) {
    listsStale_ = true;
    btDiscreteDynamicsWorld::addRigidBody(body);
}

void SteppingWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    listsStale_ = true;
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
}

void SteppingWorld::removeRigidBody(btRigidBody* body) {
    listsStale_ = true;
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

void SteppingWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    listsStale_ = true;
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
}

void SteppingWorld::removeCollisionObject(btCollisionObject* object) {
    listsStale_ = true;
    btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void SteppingWorld::listBodies() {
    // An object's kind changes only while it is out of the world (it is taken out and put back
    // in), so the lists hold until the next coming or going.
    listsStale_ = false;
    dynamic_.clear();
    kinematic_.clear();
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        if (!object->isStaticOrKinematicObject())
            dynamic_.push_back(object);
        btRigidBody* body = btRigidBody::upcast(object);
        if (body && body->isKinematicObject()) {
            kinematic_.push_back(body);
        } else if (object->isStaticOrKinematicObject()) {
            // The marks the island bookkeeping would put on a static piece each step.
            object->setHitFraction(1);
            object->setIslandTag(-1);
            object->setCompanionId(-2);
        }
    }
}

void StepIslands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
    // As Bullet's: each body its own island, numbered in the object array's order, then joined
    // with what it touches.
    int index = 0;
    for (btCollisionObject* object : world_.dynamicObjects()) {
        object->setIslandTag(index++);
        object->setCompanionId(-1);
        object->setHitFraction(1);
    }
    for (btRigidBody* body : world_.kinematicBodies()) {
        body->setCompanionId(-1);
        body->setHitFraction(1);
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
}

void StepIslands::storeIslandActivationState(btCollisionWorld*) {
    btUnionFind& islands = getUnionFind();
    int index = 0;
    for (btCollisionObject* object : world_.dynamicObjects()) {
        object->setIslandTag(islands.find(index));
        islands.getElement(index).m_sz = object->getWorldArrayIndex();
        object->setCompanionId(-1);
        ++index;
    }
    for (btRigidBody* body : world_.kinematicBodies()) {
        body->setIslandTag(-1);
        body->setCompanionId(-2);
    }
}

void SteppingWorld::updateAabbs() {
    if (listsStale_)
        listBodies();
    for (btCollisionObject* object : dynamic_)
        if (object->isActive())
            updateBodyBox(*this, *object, treeBroadphase_);
}

void SteppingWorld::saveKinematicState(btScalar dt) {
    if (listsStale_)
        listBodies();
    for (btRigidBody* body : kinematic_) {
        if (body->getActivationState() == ISLAND_SLEEPING)
            continue;
        if (body->getMotionState()) {
            body->saveKinematicState(dt);
            continue;
        }
        const btTransform& before = body->getInterpolationWorldTransform();
        const btTransform& now = body->getWorldTransform();
        btVector3 linear = (now.getOrigin() - before.getOrigin()) / dt;
        btVector3 angular(0, 0, 0);
        if (!(now.getBasis() == before.getBasis()))
            btTransformUtil::calculateVelocity(before, now, dt, linear, angular);
        body->setLinearVelocity(linear);
        body->setAngularVelocity(angular);
        body->setInterpolationLinearVelocity(linear);
        body->setInterpolationAngularVelocity(angular);
        body->setInterpolationWorldTransform(now);
    }
}

void SteppingWorld::createPredictiveContacts(btScalar dt) {
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody*& body = m_nonStaticRigidBodies[i];
        if (body->getCcdSquareMotionThreshold() != 0)
            createPredictiveContactsInternal(&body, 1, dt);
        else
            body->setHitFraction(1);  // all Bullet's pass leaves on such a body
    }
}

btScalar SteppingWorld::dampingKept(btScalar damping, btScalar timeStep) {
    for (const KeptShare& share : keptShares_)
        if (share.damping == damping && share.timeStep == timeStep)
            return share.kept;
    KeptShare& share = keptShares_[nextKept_];
    nextKept_ = (nextKept_ + 1) % keptShares_.size();
    share = {damping, timeStep, btPow(btScalar(1) - damping, timeStep)};
    return share.kept;
}

void SteppingWorld::predictUnconstraintMotion(btScalar timeStep) {
    // As Bullet's: the bodies' damping (the solver adds the forces), then where each is headed.
    // The bodies are made without Bullet's extra damping of slow bodies.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        if (body.isStaticOrKinematicObject())
            continue;
        // In place, as Bullet's damping works, leaving the body's count of updates as it was.
        const_cast<btVector3&>(body.getLinearVelocity()) *= dampingKept(body.getLinearDamping(), timeStep);
        const_cast<btVector3&>(body.getAngularVelocity()) *= dampingKept(body.getAngularDamping(), timeStep);
        // What predictIntegratedTransform does, inlined here.
        btTransformUtil::integrateTransform(body.getWorldTransform(), body.getLinearVelocity(),
                                            body.getAngularVelocity(), timeStep,
                                            body.getInterpolationWorldTransform());
    }
}

void SteppingWorld::integrateTransforms(btScalar timeStep) {
    if (m_applySpeculativeContactRestitution) {
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
        return;
    }
    btTransform next;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        if (body.getCcdSquareMotionThreshold() != 0) {
            // A body that asked for it is swept against what lies ahead, by Bullet, in turn.
            integrateTransformsInternal(&m_nonStaticRigidBodies[i], 1, timeStep);
            continue;
        }
        body.setHitFraction(1);
        if (!body.isActive() || body.isStaticOrKinematicObject())
            continue;
        btTransformUtil::integrateTransform(body.getWorldTransform(), body.getLinearVelocity(),
                                            body.getAngularVelocity(), timeStep, next);
        body.proceedToTransform(next);
    }
}

void SteppingWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    if (getNumConstraints() != 0) {
        btDiscreteDynamicsWorld::solveConstraints(solverInfo);
        return;
    }
    btDispatcher* dispatcher = getDispatcher();
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), dispatcher->getNumManifolds());
    islandBatch_.begin(*m_constraintSolver, solverInfo, getDebugDrawer(), dispatcher);
    m_islandManager->buildAndProcessIslands(dispatcher, this, &islandBatch_);
    islandBatch_.finish();
    m_constraintSolver->allSolved(solverInfo, getDebugDrawer());
}

btTransform colliderPlacement(const Transform& t, const glm::vec3& centre) {
    if (!t.parent()) {
        // At the top of the hierarchy (as traffic is) the local values are the world's: no need
        // to bring the object's world matrix up to date for them.
        const glm::quat& r = t.localRotation();
        const glm::vec3 at =
            centre == glm::vec3(0) ? t.localPosition() : t.localPosition() + r * (centre * t.localScale());
        return toBt(at, r);
    }
    // Most moving colliders sit on their object's origin; then the position needs no matrix.
    const glm::vec3 at = centre == glm::vec3(0) ? t.position() : t.transformPoint(centre);
    return toBt(at, t.rotation());
}

glm::vec3 velocityOf(const ObjectInfo& info) {
    if (info.body && info.body->body)
        return info.body->preStepVelocity;
    if (info.collider && info.collider->object)
        return toGlm(info.collider->object->getLinearVelocity());
    return glm::vec3(0);
}

void WorldImpl::placeFollower(ColliderProxy& p, const BodyProxy& body) {
    const btTransform& bodyWorld = body.body ? body.body->getWorldTransform() : bodyTransformOf(body);
    p.object->setWorldTransform(bodyWorld * toBt(p.localPosition - body.com, p.localRotation));
}

void WorldImpl::syncBody(BodyProxy& b) {
    const Transform& t = b.owner->gameObject().transform();
    // The list of moving boxes is made again only when a box here may change: a body left where
    // it stood (most of them, between two steps) keeps the list (a teleport comes here outside a
    // sync, and counts as a move).
    if (t.changeCount() != b.seenChange || !b.triggers.empty())
        movedSinceList();
    if (t.changeCount() != b.seenChange) {
        // Game code moved the object: the body goes with it and keeps its velocity.
        b.body->setWorldTransform(bodyTransformOf(b));
        b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
        b.body->activate(true);
        updateBodyBox(world, *b.body, &broadphase);
        b.seenChange = t.changeCount();
    }
    for (ColliderProxy* trigger : b.triggers) {
        placeFollower(*trigger, b);
        world.updateSingleAabb(trigger->object.get());
    }
}

void WorldImpl::syncCollider(ColliderProxy& p, const GameObject& o) {
    if (o.layer() != p.info.layer) {
        p.info.layer = o.layer();
        readdObject(*p.object);
        ++staticsVersion;  // (it may be a static one)
    }
    const Transform& t = o.transform();
    const uint32_t change = t.changeCount();
    if (change == p.seenChange)
        return;
    p.seenChange = change;
    if (p.info.motion == Motion::Static) {
        // First move: from now on it is a kinematic object whose speed is measured step to step.
        p.info.motion = Motion::Moving;
        ++movingCount;
        ++staticsVersion;
        looseStale = true;
        p.object->setCollisionFlags((p.object->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
        p.object->setActivationState(DISABLE_DEACTIVATION);
        if (trackable(p))
            startTracking(p);
        else
            readdObject(*p.object);
    }
    if (p.info.tracked) {
        moveMover(p, t);
        return;
    }
    if (p.syncedStep != steps) {
        // The first move since the last step: Bullet measures the speed from where it stood then.
        p.object->setInterpolationWorldTransform(p.object->getWorldTransform());
        p.syncedStep = steps;
    }
    p.object->setWorldTransform(colliderPlacement(t, p.owner->center()));
    world.updateSingleAabb(p.object.get());
    movedSinceList();
}

void WorldImpl::followBody(BodyProxy& b) {
    if (b.info.layer != b.owner->gameObject().layer()) {
        b.info.layer = b.owner->gameObject().layer();
        readdObject(*b.body);
    }
    if (b.rigDirty)
        rebuildRig(b);
    syncBody(b);
}

void WorldImpl::sync() {
    needsSync = false;
    // What moves here says so itself (syncBody, syncCollider, readdObject, the rig and compound
    // rebuilds): a sync that moves nothing keeps the list of moving boxes.
    // The bodies first, in list order: the order their boxes reach the broadphase.
    const bool marksHold = !watchedStale && marks && !marks->structureChanged;
    const bool lookAtAll = bodiesStale || !marksHold;
    if (lookAtAll) {
        for (auto& b : bodies)
            followBody(*b);
    } else {
        syncMarkedBodies();
    }
    if (marksHold) {
        syncMarked();
    } else {
        rebuildWatched();
        // Every watched collider looked at.
        syncAll();
    }
    if (lookAtAll)
        markBodies();
}

void WorldImpl::markBodies() {
    bodiesStale = false;
    if (!marks && !bodies.empty())
        marks = &bodies.front()->owner->gameObject().engine().moveMarks();
    if (!marks)
        return;
    bodyMarks = watched.size() + markedGroups.size();
    marks->reserve(bodyMarks + bodies.size());
    followedBodies.assign(marks->words().size(), 0);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const BodyProxy& b = *bodies[i];
        Transform& t = b.owner->gameObject().transform();
        const std::size_t bit = bodyMarks + i;
        t.setMoveMark(marks, static_cast<uint32_t>(bit));
        // A move up the chain marks nothing here, and riding triggers follow the body's every
        // step: such bodies are looked at every sync, as all were.
        if (t.parent() || !b.triggers.empty())
            followedBodies[bit / 64] |= uint64_t(1) << (bit % 64);
    }
}

void WorldImpl::syncMarkedBodies() {
    std::vector<uint64_t>& words = marks->words();
    const std::size_t first = bodyMarks, end = bodyMarks + bodies.size();
    for (std::size_t w = first / 64; w * 64 < end; ++w) {
        // This word's bits of the bodies' range, the followed ones added.
        uint64_t range = ~uint64_t(0);
        if (w == first / 64)
            range &= ~uint64_t(0) << (first % 64);
        if ((w + 1) * 64 > end)
            range &= ~(~uint64_t(0) << (end % 64));
        uint64_t bits = (words[w] | followedBodies[w]) & range;
        words[w] &= ~range;
        while (bits != 0) {
            const std::size_t bit = w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
            bits &= bits - 1;
            followBody(*bodies[bit - first]);
        }
    }
}

void WorldImpl::unmarkBody(const BodyProxy& b, const Transform& t) {
    const std::size_t bit = t.moveBit();
    if (bodiesStale || t.moveMarks() != marks || bit < bodyMarks || bit - bodyMarks != b.slot)
        return;
    marks->words()[bit / 64] &= ~(uint64_t(1) << (bit % 64));
}

void WorldImpl::syncMarked() {
    if (!marks)
        return;
    std::vector<uint64_t>& words = marks->words();
    const std::size_t count = watched.size();
    // A marked group marks the watched colliders below it first, so that all are then followed
    // in the order of the list, as a full look takes them.
    for (std::size_t g = 0; g < markedGroups.size(); ++g) {
        const std::size_t bit = count + g;
        uint64_t& word = words[bit / 64];
        const uint64_t mask = uint64_t(1) << (bit % 64);
        if (word & mask) {
            word &= ~mask;
            markBelow(*markedGroups[g].transform);
        }
    }
    for (std::size_t w = 0; w < words.size(); ++w) {
        uint64_t bits = words[w];
        if (bits == 0)
            continue;
        words[w] = 0;
        // Bits past the list are left over from objects followed before; nothing to do for them.
        const std::size_t first = w * 64;
        if (first >= count)
            continue;
        if (count - first < 64)
            bits &= (uint64_t(1) << (count - first)) - 1;
        while (bits != 0) {
            const std::size_t i = first + static_cast<std::size_t>(__builtin_ctzll(bits));
            bits &= bits - 1;
            syncWatched(i);
            // The object's other colliders come later in the list.
            if (const uint32_t next = watched[i].nextOnObject; next != 0) {
                const std::size_t j = next - 1;
                if (j / 64 == w)
                    bits |= uint64_t(1) << (j % 64);
                else
                    words[j / 64] |= uint64_t(1) << (j % 64);
            }
        }
    }
}

void WorldImpl::syncAll() {
    // The objects and proxies lie scattered over the heap: each is fetched a few entries before
    // it is looked at, so that the waits overlap. (The marked ones of a sync were touched when
    // they moved, and gain nothing from it.)
    constexpr std::size_t kAhead = 4;
    const std::size_t count = watched.size();
    for (std::size_t k = 0; k < count; ++k) {
        if (k + kAhead < count) {
            const WatchedCollider& next = watched[k + kAhead];
            __builtin_prefetch(next.object);
            __builtin_prefetch(reinterpret_cast<const char*>(next.object) + 64);
            __builtin_prefetch(next.proxy);
            __builtin_prefetch(reinterpret_cast<const char*>(next.proxy) + 64);
            __builtin_prefetch(reinterpret_cast<const char*>(next.proxy) + 128);
        }
        syncWatched(k);
    }
}

void WorldImpl::markBelow(const Transform& t) {
    if (t.moveMarks() != marks)
        return;
    const std::size_t count = watched.size();
    const std::size_t bit = t.moveBit();
    if (bit < count) {
        if (watched[bit].object == &t.gameObject())
            marks->set(static_cast<uint32_t>(bit));
        return;
    }
    // Every object above a watched collider is a group; a mark left from an earlier list is not.
    if (bit - count >= markedGroups.size() || markedGroups[bit - count].transform != &t)
        return;
    if (const uint32_t own = markedGroups[bit - count].firstOwn; own != 0)
        marks->set(own - 1);
    for (const GameObject* child : t.gameObject().children())
        markBelow(child->transform());
}

void WorldImpl::syncWatched(std::size_t index) {
    WatchedCollider& w = watched[index];
    const GameObject& o = *w.object;
    const bool sameLayer = o.layer() == w.layer;
    const uint32_t change = o.transform().changeCount();
    if (sameLayer && change == w.seenChange)
        return;
    ColliderProxy& p = *w.proxy;
    if (sameLayer && p.info.tracked && p.info.layer == w.layer) {
        // The usual move, of a tracked mover (traffic): what syncCollider would do, without
        // asking again what was just asked.
        w.seenChange = change;
        if (change != p.seenChange) {
            p.seenChange = change;
            moveMover(p, o.transform());
        }
        return;
    }
    syncCollider(p, o);
    w.layer = w.proxy->info.layer;
    w.seenChange = w.proxy->seenChange;
}

void WorldImpl::rebuildWatched() {
    watchedStale = false;
    watched.clear();
    markedGroups.clear();
    for (auto& p : colliders) {
        if (!p->object || p->body)
            continue;
        GameObject& o = p->owner->gameObject();
        Transform& t = o.transform();
        if (!marks)
            marks = &o.engine().moveMarks();
        const auto index = static_cast<uint32_t>(watched.size());
        watched.push_back({&o, p.get(), p->seenChange, p->info.layer, 0});
        // A mark pointing at an earlier entry of this list for the same object is this rebuild's:
        // the object holds more than one collider, chained from the first.
        const uint32_t bit = t.moveBit();
        if (t.moveMarks() != marks || bit >= index || watched[bit].object != &o) {
            t.setMoveMark(marks, index);
            continue;
        }
        uint32_t last = bit;
        while (watched[last].nextOnObject != 0)
            last = watched[last].nextOnObject - 1;
        watched[last].nextOnObject = index + 1;
    }
    markGroups();
    if (marks) {
        marks->reserve(watched.size() + markedGroups.size());
        marks->clearAll();
        marks->structureChanged = false;
    }
}

void WorldImpl::markGroups() {
    const std::size_t count = watched.size();
    auto isGroup = [&](const Transform& t) {
        const std::size_t bit = t.moveBit();
        return t.moveMarks() == marks && bit >= count && bit - count < markedGroups.size() &&
               markedGroups[bit - count].transform == &t;
    };
    for (std::size_t i = 0; i < count; ++i) {
        for (Transform* up = watched[i].object->transform().parent(); up && !isGroup(*up);
             up = up->parent()) {
            // A watched object with watched colliders below becomes a group that marks its own too.
            const std::size_t bit = up->moveBit();
            const bool watchedItself =
                up->moveMarks() == marks && bit < count && watched[bit].object == &up->gameObject();
            const auto groupBit = static_cast<uint32_t>(count + markedGroups.size());
            markedGroups.push_back({up, watchedItself ? static_cast<uint32_t>(bit + 1) : 0});
            up->setMoveMark(marks, groupBit);
        }
    }
}

void WorldImpl::tidyRestingTree() {
    // Bullet moves objects that stopped moving into a second tree one by one, and a level's
    // statics, laid out along the road, become a chain twenty or thirty nodes deep that every
    // ray and every moving box walks down. Rebuilt once enough has joined since the last
    // rebuild, it stays about as deep as the logarithm of its size. Bullet's own upkeep
    // re-inserts one leaf of it per step, which drifts it back toward a chain and sinks the
    // ground to the bottom; by the time each leaf has had its turn it is rebuilt again.
    btDbvt& resting = broadphase.m_sets[1];
    restingGrowth += std::max(0, resting.m_leaves - restingLeavesSeen);
    restingLeavesSeen = resting.m_leaves;
    ++restingAge;
    const bool grown = restingGrowth >= std::max(kRestingRegrowth, restingLeavesAtRebuild / 4);
    const bool drifted = restingAge >= std::max(kRestingMinAge, restingLeavesAtRebuild);
    if (!grown && !drifted)
        return;
    restingBuilder.rebuild(resting);
    restingGrowth = 0;
    restingAge = 0;
    restingLeavesAtRebuild = resting.m_leaves;
}

void WorldImpl::pushWheels(BodyProxy& b, float dt) {
    if (!b.rig)
        return;
    // The rig's springs work per unit of the whole car's mass.
    const float mass = std::max(b.owner->mass(), 0.001f);
    bool active = b.body->isActive();
    for (WheelCollider* w : b.wheels) {
        if (w->index_ < 0)
            continue;
        RigWheel& wheel = b.rig->wheels[static_cast<std::size_t>(w->index_)];
        // A sleeping car stays asleep until its engine pulls or its brakes let go (on a slope).
        // (The rig's brake holds the rolling resistance as well, so the wheel keeps its own note.)
        const bool released = w->braked_ && !(w->brakeTorque > 0);
        w->braked_ = w->brakeTorque > 0;
        if ((w->motorTorque != 0 || released) && !active) {
            b.body->activate(true);
            active = b.body->isActive();
        }
        const float radius = std::max(w->radius, 0.01f);
        const float travel = std::max(w->suspensionDistance, 0.01f);
        wheel.stiffness = std::max(w->spring, 0.0f) / mass;
        wheel.damping = std::max(w->damper, 0.0f) / mass;
        // What the wheel stood on last step: its surface and its load.
        const Surface& ground = w->grounded_ ? w->hit_.surface : kNoGround;
        wheel.grip = std::max(w->grip, 0.0f) * std::max(ground.grip, 0.0f);
        wheel.rollInfluence = std::clamp(w->rollInfluence, 0.0f, 1.0f);
        wheel.travel = travel;
        wheel.restLength = travel;
        wheel.radius = radius;
        wheel.steering = glm::radians(w->steerAngle);
        // A sleeping car rolls nowhere; its wheels keep last step's contact.
        const bool rolls = w->grounded_ && active;
        const float rolling = rolls ? rollingSpeed(*b.body, wheel) : 0.0f;
        const float resistance = rollingResistanceForce(ground, w->hit_.force, rolling);
        if (w->brakeTorque > 0) {
            wheel.engineForce = 0;
            // The rig brakes with an impulse per step, at most what stops the wheel's rolling.
            wheel.brakeImpulse = (w->brakeTorque / radius + resistance) * dt;
        } else if (w->motorTorque != 0) {
            // Against the rolling, fading out as the wheel stops so that it never pushes back.
            wheel.engineForce =
                w->motorTorque / radius - resistance * std::clamp(rolling / kResistanceFade, -1.0f, 1.0f);
            wheel.brakeImpulse = 0;
        } else {
            wheel.engineForce = 0;
            wheel.brakeImpulse = resistance * dt;  // a free wheel: the resistance alone holds it back
        }
    }
}

void WorldImpl::readWheels(BodyProxy& b, float dt) {
    if (!b.rig)
        return;
    const bool asleep = !b.body->isActive();
    for (WheelCollider* w : b.wheels) {
        if (w->index_ < 0)
            continue;
        const RigWheel& wheel = b.rig->wheels[static_cast<std::size_t>(w->index_)];
        float& spin = b.wheelSpin[static_cast<std::size_t>(w->index_)];
        if (asleep) {
            // Nothing moved: the wheel keeps its hub, ground and spin; only the steering may turn.
            w->rpm_ = 0;
            w->setBodyPose(w->bodyPosePosition_, spin, w->steerAngle);
            continue;
        }
        w->rpm_ = wheel.spinStep / dt / kTwoPi * 60.0f;
        w->grounded_ = wheel.inContact;
        if (w->grounded_) {
            w->hit_.point = toGlm(wheel.contactPoint);
            w->hit_.normal = toGlm(wheel.contactNormal);
            const float shortest = wheel.restLength - wheel.travel;
            w->hit_.suspensionCompression =
                std::clamp(1.0f - (wheel.suspensionLength - shortest) / (2 * wheel.travel), 0.0f, 1.0f);
            w->hit_.force = wheel.load;
            w->hit_.surface = wheel.surface;
        }
        spin = wrapSpin(spin + w->rpm_ / 60.0f * 360.0f * dt);
        // The hub below its mount by its spring, in the body's own axes about its object's origin.
        // The rotation is made from the spin and steering when something asks for it.
        w->setBodyPose(toGlm(wheel.mount - btVector3(0, wheel.suspensionLength, 0)) + b.com, spin,
                       w->steerAngle);
    }
}

void WorldImpl::readBack(float dt) {
    for (auto& b : bodies) {
        BodyProxy& body = *b;
        if (body.info.motion == Motion::Dynamic && body.body->isActive()) {
            const btTransform& w = body.body->getWorldTransform();
            const glm::quat r = glm::normalize(toGlm(w.getRotation()));
            Transform& t = body.owner->gameObject().transform();
            t.setPositionAndRotation(toGlm(w.getOrigin()) - r * body.com, r);
            body.seenChange = t.changeCount();
            unmarkBody(body, t);  // the body is where its object now stands
        }
        readWheels(body, dt);
    }
}

// ---- events ----------------------------------------------------------------------------------

Collider* WorldImpl::colliderOf(const ObjectInfo& info, int child) const {
    if (info.collider)
        return info.collider->owner;
    if (!info.body || info.body->solids.empty())
        return nullptr;
    const auto& solids = info.body->solids;
    const std::size_t i =
        child >= 0 && static_cast<std::size_t>(child) < solids.size() ? static_cast<std::size_t>(child) : 0;
    return solids[i]->owner;
}

void WorldImpl::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info) {
    WorldImpl& self = *static_cast<WorldDispatcher&>(dispatcher).owner;
    if (self.testTriggerPair(pair) || self.idlePair(pair))
        return;
    // Bullet's pass may make or keep manifolds: what was known of the pair no longer holds.
    pair.m_internalTmpValue = 0;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool WorldImpl::askManifoldFree(btBroadphasePair& pair) {
    pairManifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(pairManifolds);
    if (pairManifolds.size() != 0)
        return false;
    pair.m_internalTmpValue = kNoManifold;
    return true;
}

bool WorldImpl::idlePair(btBroadphasePair& pair) {
    // Most pairs the stretched tree boxes make are a car and a piece of track it is not on. Once
    // their algorithm has been made and holds no contact manifold, Bullet's own pass over such a
    // pair whose boxes are apart finds nothing, makes nothing and frees nothing: skipping it
    // leaves the world exactly as it would have been. So does it for a car beside a barrier
    // whose boxes meet but none of whose parts Bullet would test against it.
    if (!pair.m_algorithm)
        return false;
    const btBroadphaseProxy& p0 = *pair.m_pProxy0;
    const btBroadphaseProxy& p1 = *pair.m_pProxy1;
    const bool boxesMeet = TestAabbAgainstAabb2(p0.m_aabbMin, p0.m_aabbMax, p1.m_aabbMin, p1.m_aabbMax);
    const auto& o0 = *static_cast<const btCollisionObject*>(p0.m_clientObject);
    const auto& o1 = *static_cast<const btCollisionObject*>(p1.m_clientObject);
    const btCollisionObject* compound = boxesMeet ? compoundOf(o0, o1) : nullptr;
    if (boxesMeet && !compound)
        return false;
    if (!manifoldFree(pair))
        return false;
    if (!boxesMeet)
        return true;
    // The broadphase box of a static piece holds its shape's box; anything else's may lag behind.
    const bool first = compound == &o0;
    const btCollisionObject& other = first ? o1 : o0;
    const btBroadphaseProxy& otherProxy = first ? p1 : p0;
    const auto* info = static_cast<const ObjectInfo*>(other.getUserPointer());
    return info && info->motion == Motion::Static && !info->tracked &&
           partsApart(*compound, other, otherProxy.m_aabbMin, otherProxy.m_aabbMax);
}

bool WorldImpl::testTriggerPair(const btBroadphasePair& pair) {
    // A trigger needs a yes or no, not the contact points Bullet would keep for it in a manifold.
    // A pair Bullet has made an algorithm for is Bullet's (most pairs: a car and a piece of
    // track), told without a look at its objects.
    if (pair.m_algorithm)
        return false;
    const btBroadphaseProxy& p0 = *pair.m_pProxy0;
    const btBroadphaseProxy& p1 = *pair.m_pProxy1;
    const auto& o0 = *static_cast<const btCollisionObject*>(p0.m_clientObject);
    const auto& o1 = *static_cast<const btCollisionObject*>(p1.m_clientObject);
    auto* i0 = static_cast<ObjectInfo*>(o0.getUserPointer());
    auto* i1 = static_cast<ObjectInfo*>(o1.getUserPointer());
    if (!i0 || !i1 || !(i0->trigger || i1->trigger))
        return false;
    if (!i0->testable || !i1->testable)
        return false;  // triangle meshes keep Bullet's own tests
    // The proxies keep the objects' own boxes; the tree's are stretched ahead of movers.
    if (!TestAabbAgainstAabb2(p0.m_aabbMin, p0.m_aabbMax, p1.m_aabbMin, p1.m_aabbMax))
        return true;
    int child0 = -1, child1 = -1;
    if (objectsOverlap(o0, o1, child0, child1))
        addTriggerHit(i0, i1, child0, child1);
    return true;
}

void WorldImpl::collectTouches() {
    records.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0)
            continue;
        auto* i0 = static_cast<ObjectInfo*>(m->getBody0()->getUserPointer());
        auto* i1 = static_cast<ObjectInfo*>(m->getBody1()->getUserPointer());
        if (!i0 || !i1)
            continue;
        const bool trigger = i0->trigger || i1->trigger;
        const float limit = trigger ? kTriggerDepth : kContactGap;
        int deepest = -1;
        for (int k = 0; k < points; ++k)
            if (m->getContactPoint(k).getDistance() < limit &&
                (deepest < 0 ||
                 m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance()))
                deepest = k;
        if (deepest < 0)
            continue;
        const btManifoldPoint& cp = m->getContactPoint(deepest);
        const bool swapped = registeredBefore(*i1, *i0);
        PairRecord r{swapped ? i1 : i0,
                     swapped ? i0 : i1,
                     swapped ? cp.m_index1 : cp.m_index0,
                     swapped ? cp.m_index0 : cp.m_index1,
                     m,
                     swapped};
        records.push_back(r);
    }
    records.insert(records.end(), triggerHits.begin(), triggerHits.end());
    triggerHits.clear();
    std::sort(records.begin(), records.end(), recordLess);

    // Trigger overlaps: new ones enter, vanished ones exit.
    scratchTouches.clear();
    for (const PairRecord& r : records) {
        if (!(r.a->trigger || r.b->trigger))
            continue;
        if (!scratchTouches.empty() && scratchTouches.back().a == r.a && scratchTouches.back().b == r.b)
            continue;
        Touch t{r.a, r.b, colliderOf(*r.a, r.childA), colliderOf(*r.b, r.childB)};
        if (t.colliderA && t.colliderB)
            scratchTouches.push_back(t);
    }
    std::size_t i = 0, j = 0;
    while (i < scratchTouches.size() || j < overlaps.size()) {
        if (j == overlaps.size() ||
            (i < scratchTouches.size() && touchLess(scratchTouches[i], overlaps[j]))) {
            events.push_back(
                {PendingEvent::TriggerEnter, scratchTouches[i].colliderA, scratchTouches[i].colliderB});
            ++i;
        } else if (i == scratchTouches.size() || touchLess(overlaps[j], scratchTouches[i])) {
            events.push_back({PendingEvent::TriggerExit, overlaps[j].colliderA, overlaps[j].colliderB});
            ++j;
        } else {
            // Still inside: keep the colliders reported on entry, so the exit names the same pair.
            scratchTouches[i].colliderA = overlaps[j].colliderA;
            scratchTouches[i].colliderB = overlaps[j].colliderB;
            ++i;
            ++j;
        }
    }
    overlaps.swap(scratchTouches);

    // Solid contacts: only the first touch is reported.
    scratchTouches.clear();
    contactBuffer.clear();
    std::size_t k = 0;
    while (k < records.size()) {
        std::size_t end = k + 1;
        while (end < records.size() && records[end].a == records[k].a && records[end].b == records[k].b)
            ++end;
        const PairRecord& r = records[k];
        if (!(r.a->trigger || r.b->trigger)) {
            Touch t{r.a, r.b, colliderOf(*r.a, r.childA), colliderOf(*r.b, r.childB)};
            if (t.colliderA && t.colliderB) {
                scratchTouches.push_back(t);
                if (!std::binary_search(contacts.begin(), contacts.end(), t, touchLess))
                    queueCollision(t, k, end);
            }
        }
        k = end;
    }
    contacts.swap(scratchTouches);
}

void WorldImpl::queueCollision(const Touch& t, std::size_t first, std::size_t end) {
    PendingEvent e{PendingEvent::CollisionEnter, t.colliderA, t.colliderB};
    e.firstContact = contactBuffer.size();
    for (std::size_t r = first; r < end; ++r) {
        const PairRecord& rec = records[r];
        const btPersistentManifold& m = *rec.manifold;
        for (int p = 0; p < m.getNumContacts(); ++p) {
            const btManifoldPoint& cp = m.getContactPoint(p);
            if (cp.getDistance() >= kContactGap)
                continue;
            // Bullet's normal points from body1 to body0; we want it pointing toward side a.
            const glm::vec3 normal = toGlm(cp.m_normalWorldOnB) * (rec.swapped ? -1.0f : 1.0f);
            // Halfway between the two surfaces: a point on one side's surface would sit as deep
            // as the step let the bodies sink, and which side Bullet lists first follows the
            // order of their addresses, so the same impact would be reported differently per run.
            const glm::vec3 point = toGlm((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f);
            contactBuffer.push_back({point, normal, cp.getDistance(), t.colliderA, t.colliderB});
        }
    }
    e.contactCount = contactBuffer.size() - e.firstContact;
    e.velocityA = velocityOf(*t.a);
    e.velocityB = velocityOf(*t.b);
    if (e.contactCount > 0)
        events.push_back(e);
}

}  // namespace tv::physics_detail
