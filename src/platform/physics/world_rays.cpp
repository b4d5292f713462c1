// Ray casts: our own walk of the broadphase trees, exact box tests, and the wheel rays.
#include <algorithm>
#include <cmath>

#include "platform/physics/ray_lanes.hpp"
#include "platform/physics/world_impl.hpp"

namespace tv::physics_detail {
namespace {

/// A world point in a frame's own axes: Bullet's invXform without building the transposed basis.
btVector3 intoFrame(const btTransform& frame, const btVector3& point) {
    return (point - frame.getOrigin()) * frame.getBasis();
}

/// True for a collider without a body that has never moved: the static colliders.
bool isStatic(const ObjectInfo& info) {
    return info.collider && !info.body && info.motion == Motion::Static;
}

/// The box the broadphase keeps for an object in its trees.
const btDbvtVolume* broadphaseBox(const btCollisionObject& object) {
    const auto* proxy = static_cast<const btDbvtProxy*>(object.getBroadphaseHandle());
    return proxy && proxy->leaf ? &proxy->leaf->volume : nullptr;
}

constexpr int kMostGridCells = TriangleGrid::kMostWindowCells;

/// True when a ray with layer mask `mask` and trigger rule `triggers` that skips `exclude` can
/// report `object`.
bool rayMeets(const btCollisionObject& object, unsigned mask, TriggerQuery triggers,
              const btCollisionObject* exclude) {
    if (&object == exclude)
        return false;
    const auto* info = static_cast<const ObjectInfo*>(object.getUserPointer());
    if (!info || info->layer < 0 || info->layer >= layers::Count || !(mask >> info->layer & 1u))
        return false;
    return !(info->trigger && triggers == TriggerQuery::Ignore);
}

/// Calls visit(box, object) for each object that may move (bodies, the triggers riding on them,
/// moving colliders Bullet keeps) whose broadphase box meets `box` and that a ray with `mask`,
/// `triggers` and `exclude` can report, in the world's list order.
template <class Visit>
void forEachMoving(WorldImpl& world, const btDbvtVolume& box, unsigned mask, TriggerQuery triggers,
                   const btCollisionObject* exclude, Visit&& visit) {
    // The triggers riding on bodies are left out at once when the ray skips triggers (wheel rays do).
    const bool withTriggers = triggers != TriggerQuery::Ignore;
    for (const MovingObject& m : world.movingObjects(withTriggers))
        if (Intersect(m.box, box) && (mask >> m.layer & 1u) && m.object != exclude)
            visit(m.box, *m.object);
}

/// Calls visit(box, object) for each tracked mover whose box meets `box` and that a ray with
/// `mask`, `triggers` and `exclude` can report, in the mover list's order, its Bullet object
/// placed for the test.
template <class Visit>
void forEachMover(WorldImpl& world, const btDbvtVolume& box, unsigned mask, TriggerQuery triggers,
                  const btCollisionObject* exclude, Visit&& visit) {
    if (world.movers.empty())
        return;
    world.movers.query(box, [&](ColliderProxy& m, const btDbvtVolume& found) {
        if (!rayMeets(*m.object, mask, triggers, exclude))
            return;
        world.placeMover(m);
        visit(found, *m.object);
    });
}

/// Calls visit(box, object) for everything a ray with `mask`, `triggers` and `exclude` can
/// report whose box meets `box`, in the order of ties: what may move, the static colliders in
/// the order they were registered, then the tracked movers in the mover list's order.
template <class Visit>
void forEachNearby(WorldImpl& world, const btDbvtVolume& box, unsigned mask, TriggerQuery triggers,
                   const btCollisionObject* exclude, Visit&& visit) {
    forEachMoving(world, box, mask, triggers, exclude, visit);
    const bool withTriggers = triggers != TriggerQuery::Ignore;
    world.statics().query(box, [&](const StaticGrid::Entry& e) {
        if (e.layer >= 0 && e.layer < layers::Count && (mask >> e.layer & 1u) &&
            (withTriggers || !e.trigger) && e.object != exclude)
            visit(e.box, *e.object);
    });
    forEachMover(world, box, mask, triggers, exclude, visit);
}

/// Closest hit along a ray, skipping what the world's rules skip.
struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(const WorldImpl& world, const btVector3& from, unsigned mask, TriggerQuery triggers,
                const btCollisionObject* exclude)
        : world_(world), from_(from), mask_(mask), triggers_(triggers), exclude_(exclude) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return accepts(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    bool accepts(const btCollisionObject& object) const {
        return rayMeets(object, mask_, triggers_, exclude_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const auto* info = static_cast<const ObjectInfo*>(r.m_collisionObject->getUserPointer());
        int child = -1;
        if (info && !info->collider && r.m_localShapeInfo)
            child = r.m_localShapeInfo->m_triangleIndex;
        if (r.m_hitFraction >= m_closestHitFraction ||
            world_.startsInside(*r.m_collisionObject, child, from_))
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        bestRank = rank;
        m_collisionObject = r.m_collisionObject;
        hitChild = child;
        hitNormal = normalInWorldSpace
                        ? r.m_hitNormalLocal
                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    /// A hit found by our own tests, which already leave out a start inside the shape; `child`
    /// is the compound child hit, -1 for a single shape.
    void take(const btCollisionObject& object, btScalar fraction, const btVector3& normal, int child = -1) {
        if (fraction > m_closestHitFraction || (fraction == m_closestHitFraction && !(rank < bestRank)))
            return;
        m_closestHitFraction = fraction;
        bestRank = rank;
        m_collisionObject = &object;
        hitChild = child;
        hitNormal = normal;
    }

    int hitChild = -1;
    btVector3 hitNormal{0, 1, 0};
    /// The place of the object being tested in the order of ties, and of the hit taken so far
    /// (-1 for none): a hit as near as the one taken replaces it only when its object ranks
    /// before. Objects tested in their order (a rank that never falls) keep the first hit.
    int rank = 0;
    int bestRank = -1;

  private:
    const WorldImpl& world_;
    btVector3 from_;
    unsigned mask_;
    TriggerQuery triggers_;
    const btCollisionObject* exclude_;
};

/// Tests what a ray may meet, object by object. Boxes are tested exactly: Bullet's iterative convex cast
/// loses centimetres on a box a few kilometres long, which makes wheels bounce on big ground slabs. Objects
/// beyond the closest hit so far are passed over at the cost of a box test.
class PreciseRay {
  public:
    PreciseRay(const btVector3& from, const btVector3& to, RayCallback& result)
        : from_(from), to_(to), slabs_(RaySlabs::of(from, to)), result_(result) {}

    /// Marks a ray whose boxes' verdicts were found beforehand (RayLanes).
    enum BoxesJudged { kBoxesJudged };
    /// A ray whose boxes' verdicts were found beforehand: its box tests are the caller's, and
    /// crosses, visitGathered, visitInBounds and visitPiece are not to be used.
    PreciseRay(const btVector3& from, const btVector3& to, RayCallback& result, BoxesJudged)
        : from_(from), to_(to), result_(result) {}

    /// Tests one object gathered for rays like this one: the ray's layers and trigger rule
    /// already let it through.
    void visitGathered(const btDbvtVolume& box, const btCollisionObject& object) {
        if (result_.m_closestHitFraction > 0 && crosses(box))
            process(object);
    }

    /// visitGathered for an object whose box the caller found the ray to cross before the
    /// closest hit so far.
    void visitCrossed(const btCollisionObject& object) { process(object); }

    /// visitGathered for an object gathered by this ray's own bounds(), whose box is known to
    /// meet them: only the slabs are left to test.
    void visitInBounds(const btDbvtVolume& box, const btCollisionObject& object) {
        if (result_.m_closestHitFraction > 0 && slabsCross(box))
            process(object);
    }

    /// Tests a static piece gathered for rays like this one, in its place `rank` in the order of ties.
    void visitPiece(const StaticPiece& piece, int rank) {
        if (result_.m_closestHitFraction > 0 && crosses(piece.box))
            visitCrossedPiece(piece, rank);
    }

    /// visitPiece for a piece whose box the caller found the ray to cross before the closest
    /// hit so far.
    void visitCrossedPiece(const StaticPiece& piece, int rank) {
        result_.rank = rank;
        switch (piece.kind) {
            case StaticPiece::Kind::Box:
                testBox(*piece.object, piece.half, piece.frame, -1);
                return;
            case StaticPiece::Kind::Mesh:
                if (!testWindow(piece))
                    process(*piece.object);
                return;
            case StaticPiece::Kind::Other:
                process(*piece.object);
                return;
        }
    }

    /// True when the part of the ray before the closest hit so far passes through the box.
    bool crosses(const btDbvtVolume& box) const { return slabs_.crosses(box, result_.m_closestHitFraction); }

    /// The box the ray spans.
    btDbvtVolume bounds() const { return btDbvtVolume::FromMM(slabs_.low, slabs_.high); }

  private:
    /// The ray's two ends in a frame's own axes, as intoFrame gives them, the frame read once.
    void endsInFrame(const btTransform& frame, btVector3& a, btVector3& b) const {
        const btMatrix3x3& basis = frame.getBasis();
        const btVector3& origin = frame.getOrigin();
        a = (from_ - origin) * basis;
        b = (to_ - origin) * basis;
    }

    /// crosses() for a box that meets the ray's bounds.
    bool slabsCross(const btDbvtVolume& box) const {
        return slabs_.slabsCross(box, result_.m_closestHitFraction);
    }

    void process(const btCollisionObject& object) {
        const btCollisionShape* shape = object.getCollisionShape();
        const int kind = shape->getShapeType();
        if (kind == BOX_SHAPE_PROXYTYPE) {
            testBoxFromInside(object, boxHalfExtents(*static_cast<const btBoxShape*>(shape)),
                              object.getWorldTransform());
            return;
        }
        if (kind == COMPOUND_SHAPE_PROXYTYPE &&
            testBoxes(object, *static_cast<const btCompoundShape*>(shape)))
            return;
        const auto* info = static_cast<const ObjectInfo*>(object.getUserPointer());
        if (kind == TRIANGLE_MESH_SHAPE_PROXYTYPE && info->collider && testTriangles(object, *info->collider))
            return;
        const btTransform fromFrame(btMatrix3x3::getIdentity(), from_),
            toFrame(btMatrix3x3::getIdentity(), to_);
        btCollisionWorld::rayTestSingle(fromFrame, toFrame, const_cast<btCollisionObject*>(&object), shape,
                                        object.getWorldTransform(), result_);
    }

    /// Tests the triangles of a mesh a ray can meet one by one, when they are few: every one of
    /// a small mesh (a road strip, a ramp), or those in the cells of a large mesh's grid that a
    /// short ray passes over. Bullet's walk of its triangle tree costs more than the triangles
    /// themselves. False when the mesh is left to that walk.
    bool testTriangles(const btCollisionObject& object, const ColliderProxy& mesh) {
        const std::vector<int>& indices = mesh.meshIndices;
        if (indices.size() > 3 * kFewRayTriangles && !mesh.meshGrid)
            return false;
        return nearestTriangle(object, object.getWorldTransform(), false,
                               [&](const btVector3& a, const btVector3& b, auto&& test) {
                                   if (mesh.meshGrid)
                                       return nearInGrid(*mesh.meshGrid, a, b, test);
                                   const std::vector<float>& v = mesh.meshVertices;
                                   auto vertex = [&v](int i) {
                                       const auto at = static_cast<std::size_t>(i) * 3;
                                       return btVector3(v[at], v[at + 1], v[at + 2]);
                                   };
                                   for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
                                       const btVector3 p0 = vertex(indices[t]), p1 = vertex(indices[t + 1]),
                                                       p2 = vertex(indices[t + 2]);
                                       const btVector3 n = (p1 - p0).cross(p2 - p0);
                                       test(p0, p1, p2, n, TriangleGrid::edgeSlack(n));
                                   }
                                   return true;
                               });
    }

    /// The triangles of a static mesh piece from the cells its window holds; false when the
    /// window cannot answer for this ray.
    bool testWindow(const StaticPiece& piece) {
        return nearestTriangle(*piece.object, piece.frame, piece.plainFrame,
                               [&](const btVector3& a, const btVector3& b, auto&& test) {
                                   return nearInGrid(*piece.grid, a, b, test);
                               });
    }

    /// Calls test(p0, p1, p2, n) for the triangles a grid (or a window of one) holds near the
    /// ray a..b; false when it cannot tell.
    template <class Grid, class Test>
    static bool nearInGrid(const Grid& grid, const btVector3& a, const btVector3& b, Test& test) {
        btVector3 low = a, high = a;
        low.setMin(b);
        high.setMax(b);
        return grid.forEachNear(low, high, kMostGridCells, [&](std::size_t, const TriangleGrid::Corners& c) {
            test(c.p0, c.p1, c.p2, c.normal, c.slack());
        });
    }

    /// The nearest of the triangles `near(a, b, test)` passes to `test`, with the ray's ends a, b
    /// in the mesh's frame `frame`, taken as the object's hit if it is the nearest so far; false
    /// when `near` could not tell. `plain` says the frame is the world's own (no turn, at the
    /// origin), where the ends and the normal are the world's as they stand.
    template <class Near>
    bool nearestTriangle(const btCollisionObject& object, const btTransform& frame, bool plain, Near&& near) {
        btVector3 a = from_, b = to_;
        if (!plain)
            endsInFrame(frame, a, b);
        btScalar best = result_.m_closestHitFraction;
        btVector3 bestNormal(0, 0, 0);
        auto test = [&](const btVector3& p0, const btVector3& p1, const btVector3& p2, const btVector3& n,
                        btScalar slack) {
            btVector3 normal;
            const btScalar f = crossing(a, b, p0, p1, p2, n, slack, best, normal);
            if (f >= 0 && f < best) {
                best = f;
                bestNormal = normal;
            }
        };
        if (!near(a, b, test))
            return false;
        if (best < result_.m_closestHitFraction)
            result_.take(object, best, plain ? bestNormal : frame.getBasis() * bestNormal);
        return true;
    }

    /// Where the segment a..b passes through the triangle p0 p1 p2 whose cross product
    /// (p1 - p0) x (p2 - p0) is `n`, as a fraction, or -1; `normal` is the triangle's, turned to
    /// face a. A segment grazing an edge (by `slack`, TriangleGrid::edgeSlack) counts as passing
    /// through. A plane crossed beyond `most` (the nearest hit so far) is not looked into: -1.
    static btScalar crossing(const btVector3& a, const btVector3& b, const btVector3& p0, const btVector3& p1,
                             const btVector3& p2, const btVector3& n, btScalar slack, btScalar most,
                             btVector3& normal) {
        const btScalar sideA = n.dot(a - p0);
        const btScalar sideB = n.dot(b - p0);
        if (sideA * sideB >= 0)
            return -1;  // both ends on one side of the plane (or in it)
        const btScalar f = sideA / (sideA - sideB);
        if (f >= most)
            return -1;  // no nearer than the hit in hand: the caller would pass it over
        const btVector3 at = a.lerp(b, f);
        if ((p0 - at).cross(p1 - at).dot(n) < slack || (p1 - at).cross(p2 - at).dot(n) < slack ||
            (p2 - at).cross(p0 - at).dot(n) < slack)
            return -1;
        normal = (sideA > 0 ? n : -n).normalized();
        return f;
    }

    /// A body made of boxes (a car's shell and cabin), each box tested exactly: Bullet's walk of
    /// the compound's tree with a convex cast for each child costs many times more. False when
    /// some child is not a box, and the compound is left to Bullet.
    bool testBoxes(const btCollisionObject& object, const btCompoundShape& compound) {
        const int children = compound.getNumChildShapes();
        for (int i = 0; i < children; ++i)
            if (compound.getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE)
                return false;
        const btTransform& frame = object.getWorldTransform();
        for (int i = 0; i < children; ++i)
            testBox(object, boxHalfExtents(*static_cast<const btBoxShape*>(compound.getChildShape(i))),
                    frame * compound.getChildTransform(i), i);
        return true;
    }

    /// The box of half extents `half` standing at `frame`, part `child` of the object (-1 for
    /// the whole).
    void testBox(const btCollisionObject& object, const btVector3& half, const btTransform& frame,
                 int child) {
        btVector3 a, b;
        endsInFrame(frame, a, b);
        testSlabs(object, half, frame, a, b, child);
    }

    /// testBox for a ray that may well start inside the box, as most sensor rays start inside
    /// their own car's: such a ray is never reported, and is told at once.
    void testBoxFromInside(const btCollisionObject& object, const btVector3& half, const btTransform& frame) {
        const btVector3 a = (from_ - frame.getOrigin()) * frame.getBasis();
        if (std::fabs(a.x()) <= half.x() && std::fabs(a.y()) <= half.y() && std::fabs(a.z()) <= half.z())
            return;  // the slabs would find no way in
        testSlabs(object, half, frame, a, (to_ - frame.getOrigin()) * frame.getBasis(), -1);
    }

    /// The box of half extents `half` at `frame` against the ray's ends a, b in its frame.
    void testSlabs(const btCollisionObject& object, const btVector3& half, const btTransform& frame,
                   const btVector3& a, const btVector3& b, int child) {
        const btVector3 d = b - a;
        btScalar enter = 0, leave = 1;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(d[i]) < 1e-12f) {
                if (std::fabs(a[i]) > half[i])
                    return;
                continue;
            }
            btScalar t0 = (-half[i] - a[i]) / d[i];
            btScalar t1 = (half[i] - a[i]) / d[i];
            if (t0 > t1)
                std::swap(t0, t1);
            if (t0 > enter) {
                enter = t0;
                axis = i;
            }
            leave = std::min(leave, t1);
            if (enter > leave)
                return;
        }
        if (axis < 0)
            return;  // starts inside: never reported
        btVector3 normal(0, 0, 0);
        normal[axis] = d[axis] > 0 ? -1 : 1;
        result_.take(object, enter, frame.getBasis() * normal, child);
    }

    btVector3 from_, to_;
    RaySlabs slabs_;
    RayCallback& result_;
};

/// Tests a ray against what a car's wheel rays gathered, in the order of ties; crossed(box)
/// tells whether the ray crosses a gathered box before the closest hit so far, asked of each
/// box in that order.
template <class Crossed>
void castAmong(PreciseRay& ray, RayCallback& callback, const Surroundings& among, Crossed&& crossed) {
    int rank = 0;
    for (const NearbyObject& nearby : among.moving) {
        callback.rank = rank++;
        if (crossed(nearby.box))
            ray.visitCrossed(*nearby.object);
    }
    for (const RankedPiece& p : among.statics)
        if (crossed(p.piece->box))
            ray.visitCrossedPiece(*p.piece, p.rank);
    for (const RankedPiece& p : among.under)
        if (crossed(p.piece->box))
            ray.visitCrossedPiece(*p.piece, p.rank);
    rank += among.staticRanks;
    for (const NearbyObject& nearby : among.movers) {
        callback.rank = rank++;
        if (crossed(nearby.box))
            ray.visitCrossed(*nearby.object);
    }
}

}  // namespace

bool WorldImpl::castRay(const btVector3& from, const btVector3& to, unsigned mask, TriggerQuery triggers,
                        const btCollisionObject* exclude, RayResult& out,
                        const std::vector<NearbyObject>* among) {
    RayCallback callback(*this, from, mask, triggers, exclude);
    PreciseRay ray(from, to, callback);
    if (among) {
        for (const NearbyObject& nearby : *among)
            ray.visitGathered(nearby.box, *nearby.object);
    } else {
        // What a batch would gather for this ray alone, met in the same order; each box already
        // meets the ray's bounds.
        forEachNearby(*this, ray.bounds(), mask, triggers, exclude,
                      [&ray](const btDbvtVolume& box, const btCollisionObject& object) {
                          ray.visitInBounds(box, object);
                      });
    }
    if (!callback.hasHit())
        return false;
    out.object = callback.m_collisionObject;
    out.child = callback.hitChild;
    out.fraction = callback.m_closestHitFraction;
    out.normal = callback.hitNormal;
    return true;
}

bool WorldImpl::castRay(const btVector3& from, const btVector3& to, unsigned mask, TriggerQuery triggers,
                        const btCollisionObject* exclude, RayResult& out, const Surroundings& among,
                        int lane) {
    RayCallback callback(*this, from, mask, triggers, exclude);
    if (lane >= 0) {
        // The gathering judged every box for this ray: each verdict is read in turn.
        PreciseRay ray(from, to, callback, PreciseRay::kBoxesJudged);
        const RayLanes::Verdict* verdict = among.verdicts.data();
        castAmong(ray, callback, among, [&callback, &verdict, lane](const btDbvtVolume&) {
            const btScalar closest = callback.m_closestHitFraction;
            return (verdict++)->crosses(lane, closest) && closest > 0;
        });
    } else {
        PreciseRay ray(from, to, callback);
        castAmong(ray, callback, among, [&ray, &callback](const btDbvtVolume& box) {
            return callback.m_closestHitFraction > 0 && ray.crosses(box);
        });
    }
    if (!callback.hasHit())
        return false;
    out.object = callback.m_collisionObject;
    out.child = callback.hitChild;
    out.fraction = callback.m_closestHitFraction;
    out.normal = callback.hitNormal;
    return true;
}

void WorldImpl::collectNearby(const btDbvtVolume& box, unsigned mask, TriggerQuery triggers,
                              const btCollisionObject* exclude, std::vector<NearbyObject>& out) {
    forEachNearby(*this, box, mask, triggers, exclude,
                  [&out](const btDbvtVolume& found, const btCollisionObject& object) {
                      out.push_back({found, &object});
                  });
}

namespace {

/// How far beyond a batch's box the static colliders are gathered for the batches after it,
/// scene units: a car's sensors move on a third of a unit a frame at speed.
constexpr btScalar kBatchRegionMargin = 4;

bool within(const btDbvtVolume& inner, const btDbvtVolume& outer) {
    const btVector3 &lo = inner.Mins(), &hi = inner.Maxs(), &outLo = outer.Mins(), &outHi = outer.Maxs();
    return lo.x() >= outLo.x() && lo.y() >= outLo.y() && lo.z() >= outLo.z() && hi.x() <= outHi.x() &&
           hi.y() <= outHi.y() && hi.z() <= outHi.z();
}

}  // namespace

void WorldImpl::collectNearbyFor(const BodyProxy& own, const btDbvtVolume& box, unsigned mask,
                                 TriggerQuery triggers, const btCollisionObject* exclude,
                                 std::vector<NearbyObject>& out) {
    auto take = [&out](const btDbvtVolume& found, const btCollisionObject& object) {
        out.push_back({found, &object});
    };
    forEachMoving(*this, box, mask, triggers, exclude, take);
    if (batchStatics.size() <= own.slot)
        batchStatics.resize(own.slot + 1);
    BatchStatics& region = batchStatics[own.slot];
    const bool withTriggers = triggers != TriggerQuery::Ignore;
    if (region.version != staticsVersion || region.mask != mask || region.withTriggers != withTriggers ||
        !within(box, region.reach)) {
        // What a query of the grid for the wider box finds, filtered as forEachNearby filters
        // it: a static collider is never the excluded body, nor does the body's own change it.
        StaticGrid& grid = statics();
        region.version = staticsVersion;
        region.mask = mask;
        region.withTriggers = withTriggers;
        const btVector3 margin(kBatchRegionMargin, kBatchRegionMargin, kBatchRegionMargin);
        region.reach = btDbvtVolume::FromMM(box.Mins() - margin, box.Maxs() + margin);
        region.statics.clear();
        grid.query(region.reach, [&](const StaticGrid::Entry& e) {
            if (e.layer >= 0 && e.layer < layers::Count && (mask >> e.layer & 1u) &&
                (withTriggers || !e.trigger))
                region.statics.push_back({e.box, e.object});
        });
    }
    // The grid meets the boxes that meet the query's in their order: those of the wider box that
    // meet this one, in theirs.
    for (const NearbyObject& s : region.statics)
        if (Intersect(s.box, box) && s.object != exclude)
            out.push_back(s);
    forEachMover(*this, box, mask, triggers, exclude, take);
}

void WorldImpl::rebuildLoose() {
    looseStale = false;
    looseColliders.clear();
    for (auto& p : colliders)
        if (p->object && !p->body && !isStatic(p->info) && !p->info.tracked)
            looseColliders.push_back(p.get());
}

void WorldImpl::collectMoving(const btDbvtVolume& box, unsigned mask, TriggerQuery triggers,
                              const btCollisionObject* exclude, std::vector<NearbyObject>& out) {
    forEachMoving(*this, box, mask, triggers, exclude,
                  [&out](const btDbvtVolume& found, const btCollisionObject& object) {
                      out.push_back({found, &object});
                  });
}

const std::vector<MovingObject>& WorldImpl::movingObjects(bool triggers) {
    if (movingListVersion == movingVersion)
        return triggers ? movingList : movingSolids;
    movingListVersion = movingVersion;
    movingList.clear();
    movingSolids.clear();
    auto list = [this](const btCollisionObject& object) {
        const auto* info = static_cast<const ObjectInfo*>(object.getUserPointer());
        const btDbvtVolume* box = broadphaseBox(object);
        // What no ray can report stays off the list: an object out of Bullet's world or without a layer.
        if (info && box && info->layer >= 0 && info->layer < layers::Count)
            movingList.push_back({*box, &object, info->layer, info->trigger});
    };
    for (auto& b : bodies) {
        list(*b->body);
        for (const ColliderProxy* rider : b->triggers)
            if (rider->object)
                list(*rider->object);
    }
    if (looseStale)
        rebuildLoose();
    for (const ColliderProxy* p : looseColliders)
        list(*p->object);
    for (const MovingObject& m : movingList)
        if (!m.trigger)
            movingSolids.push_back(m);
    return triggers ? movingList : movingSolids;
}

StaticGrid& WorldImpl::statics() {
    if (staticGridVersion == staticsVersion)
        return staticGrid;
    staticGridVersion = staticsVersion;
    staticEntries.clear();
    for (auto& p : colliders)
        if (p->object && isStatic(p->info))
            if (const btDbvtVolume* box = broadphaseBox(*p->object))
                staticEntries.push_back({*box, p->object.get(), p->info.layer, p->info.trigger, p->order});
    // The order of ties: the order they were registered in, whatever became of the list since.
    std::sort(staticEntries.begin(), staticEntries.end(),
              [](const StaticGrid::Entry& a, const StaticGrid::Entry& b) { return a.order < b.order; });
    // What marks the statics changed is often a change elsewhere (a body's collider came or went,
    // a layer changed): the grid is built again only when they did.
    if (!staticGrid.builtFrom(staticEntries))
        staticGrid.build(staticEntries);
    return staticGrid;
}

void WorldImpl::collectStatics(const btDbvtVolume& box, unsigned mask, TriggerQuery triggers,
                               const btCollisionObject* exclude, std::vector<NearbyObject>& out) {
    for (const btDbvt& tree : broadphase.m_sets) {
        if (!tree.m_root || !Intersect(tree.m_root->volume, box))
            continue;
        rayStack.clear();
        rayStack.push_back(tree.m_root);
        while (!rayStack.empty()) {
            const btDbvtNode* node = rayStack.back();
            rayStack.pop_back();
            if (node->isleaf()) {
                const auto* object = static_cast<const btCollisionObject*>(
                    static_cast<const btBroadphaseProxy*>(node->data)->m_clientObject);
                const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
                if (info && isStatic(*info) && rayMeets(*object, mask, triggers, exclude))
                    out.push_back({node->volume, object});
                continue;
            }
            // Children are tested before they are stacked, in the order they would be met.
            for (const btDbvtNode* child : node->childs)
                if (Intersect(child->volume, box))
                    rayStack.push_back(child);
        }
    }
}

void WorldImpl::collectMovers(const btDbvtVolume& box, unsigned mask, TriggerQuery triggers,
                              const btCollisionObject* exclude, std::vector<NearbyObject>& out) {
    forEachMover(*this, box, mask, triggers, exclude,
                 [&out](const btDbvtVolume& found, const btCollisionObject& object) {
                     out.push_back({found, &object});
                 });
}

bool WorldImpl::startsInside(const btCollisionObject& object, int child, const btVector3& point) const {
    const btCollisionShape* shape = object.getCollisionShape();
    btTransform frame = object.getWorldTransform();
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (child < 0 || child >= compound->getNumChildShapes())
            return false;
        frame = frame * compound->getChildTransform(child);
        shape = compound->getChildShape(child);
    }
    const btVector3 local = intoFrame(frame, point);
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 half = boxHalfExtents(*static_cast<const btBoxShape*>(shape));
            return std::fabs(local.x()) <= half.x() && std::fabs(local.y()) <= half.y() &&
                   std::fabs(local.z()) <= half.z();
        }
        case SPHERE_SHAPE_PROXYTYPE:
            return local.length() <= static_cast<const btSphereShape*>(shape)->getRadius();
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            const int axis = capsule->getUpAxis();
            btVector3 nearest = local;
            nearest[axis] = std::clamp(local[axis], -capsule->getHalfHeight(), capsule->getHalfHeight());
            return (local - nearest).length() <= capsule->getRadius();
        }
        default:
            return false;  // triangle meshes and hulls have no inside worth testing
    }
}

}  // namespace tv::physics_detail
