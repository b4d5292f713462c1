#include "platform/physics/wheel_rays.hpp"

#include <algorithm>

#include "platform/physics/world_impl.hpp"

namespace tv::physics_detail {
namespace {

// Room around the box of a car's wheel rays, for rounding between gathering and casting.
constexpr btScalar kNearbySlack = 0.01f;
// The region whose static colliders a car keeps reaches this far (metres) beyond its wheels'
// rays, and further as the car goes faster: as far as it travels in kRegionLead seconds, so that
// the region is searched again every few steps at speed and seldom when slow.
constexpr btScalar kRegionMargin = 1.0f;
constexpr btScalar kRegionLead = 0.1f;
constexpr btScalar kMostRegionMargin = 8.0f;
// A point taken into a turned frame is off by far less than this share of its distance from
// the frame's origin.
constexpr btScalar kFrameRounding = 1e-5f;
// A mesh piece found clear of the rays' box is looked at with this much room (metres) round
// the box, and as far again as the car goes in kClearLead seconds, so that it stays known to be
// clear for a few steps; one found near the rays is looked at again after kRecheckGatherings.
constexpr btScalar kClearMargin = 0.3f;
constexpr btScalar kClearLead = 0.06f;
constexpr btScalar kMostClearMargin = 3.0f;
constexpr uint64_t kRecheckGatherings = 4;

/// True when `outer` reaches across all of `inner` seen from above (y up).
bool spansAcross(const btDbvtVolume& outer, const btDbvtVolume& inner) {
    return outer.Mins().x() <= inner.Mins().x() && outer.Mins().z() <= inner.Mins().z() &&
           outer.Maxs().x() >= inner.Maxs().x() && outer.Maxs().z() >= inner.Maxs().z();
}

/// Widens the world box low..high to the box in `piece`'s own axes that holds it, with room
/// for the rounding of any point of it taken into the frame.
void boxInFrame(const StaticPiece& piece, btVector3& low, btVector3& high) {
    const btVector3 centre = (low + high) * btScalar(0.5), half = (high - low) * btScalar(0.5);
    const btVector3 offset = centre - piece.frame.getOrigin();
    const btVector3 middle = offset * piece.frame.getBasis();
    const btVector3 reach = half * piece.turn;
    // (Sums of sizes stand in for lengths: larger, and with no square root.)
    const btScalar rounding = kFrameRounding * (offset.absolute().dot(btVector3(1, 1, 1)) +
                                                half.absolute().dot(btVector3(1, 1, 1)) + 1);
    const btVector3 room = reach + btVector3(rounding, rounding, rounding);
    low = middle - room;
    high = middle + room;
}

}  // namespace

WheelRays::WheelRays(WorldImpl& world, BodyProxy& body) : world_(world), body_(body) {
    // The ground and what a car drives over or beside: a few of each.
    nearby_.moving.reserve(8);
    nearby_.statics.reserve(16);
    nearby_.under.reserve(2);
    nearby_.movers.reserve(8);
    nearby_.verdicts.reserve(32);
    found_.reserve(16);
    pieces_.reserve(16);
}

void WheelRays::gather(const WheelRig& rig) {
    // The rays the rig is about to cast: from each wheel's mount, placed for this step, down by
    // its spring's rest length and its radius.
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 high = -low;
    rays_ = 0;
    for (const RigWheel& wheel : rig.wheels) {
        // As WheelRig::castRay casts it.
        const btScalar reach = wheel.restLength + wheel.radius;
        const btVector3 end = wheel.hardPoint + wheel.direction * reach;
        if (rays_ < RayLanes::kLanes) {
            rayFrom_[rays_] = wheel.hardPoint;
            rayTo_[rays_] = end;
        }
        ++rays_;
        low.setMin(wheel.hardPoint);
        low.setMin(end);
        high.setMax(wheel.hardPoint);
        high.setMax(end);
    }
    rayReach_ = 0;
    for (const RigWheel& wheel : rig.wheels)
        rayReach_ = std::max(rayReach_, wheel.restLength + wheel.radius);
    longestRay2_ = (rayReach_ + kNearbySlack) * (rayReach_ + kNearbySlack);
    ++gatherings_;
    const btVector3 slack(kNearbySlack, kNearbySlack, kNearbySlack);
    reach_ = btDbvtVolume::FromMM(low - slack, high + slack);
    nearby_.clear();
    // The car itself, the triggers and the layers its wheels pass through are never hit: left
    // out of the gathering rather than tested by each of the rays. The lists grow only when a
    // car meets more than ever before.
    const unsigned mask = world_.collisionMaskOf(body_.info.layer);
    const btCollisionObject* self = body_.body.get();
    world_.collectMoving(reach_, mask, TriggerQuery::Ignore, self, nearby_.moving);
    refreshStatics(mask);
    int rank = static_cast<int>(nearby_.moving.size());
    const int firstStatic = rank;
    for (std::size_t i = 0; i < pieceCount_; ++i) {
        StaticPiece& piece = pieces_[i];
        if (!Intersect(piece.box, reach_))
            continue;
        // A road piece whose box takes in the car, on a bend, often has no triangle near it:
        // left out, keeping its place in the order of ties.
        if (piece.kind == StaticPiece::Kind::Mesh && meshOutOfReach(piece)) {
            ++meshesLeftOut_;
            ++rank;
            continue;
        }
        const bool under = piece.kind == StaticPiece::Kind::Box && spansAcross(piece.box, reach_);
        (under ? nearby_.under : nearby_.statics).push_back({&piece, rank++});
    }
    nearby_.staticRanks = rank - firstStatic;
    world_.collectMovers(reach_, mask, TriggerQuery::Ignore, self, nearby_.movers);
    nearbyValid_ = true;
    judgeBoxes();
}

void WheelRays::judgeBoxes() {
    lanes_.clear();
    nextLane_ = 0;
    if (rays_ > RayLanes::kLanes || !lanes_.set(rays_, rayFrom_, rayTo_))
        return;  // each ray tests its boxes itself
    bool judged = true;
    const auto judge = [this, &judged](const btDbvtVolume& box) {
        if (judged)
            judged = lanes_.verdict(box, nearby_.verdicts.emplace_back());
    };
    for (const NearbyObject& nearby : nearby_.moving)
        judge(nearby.box);
    for (const RankedPiece& p : nearby_.statics)
        judge(p.piece->box);
    for (const RankedPiece& p : nearby_.under)
        judge(p.piece->box);
    for (const NearbyObject& nearby : nearby_.movers)
        judge(nearby.box);
    if (!judged) {
        // A box without finite bounds: every ray tests its boxes itself.
        lanes_.clear();
        nearby_.verdicts.clear();
    }
}

bool WheelRays::meshOutOfReach(StaticPiece& piece) {
    // A ray's own search of the grid finds nothing only if the ray spans few enough cells to
    // search the grid at all: a short ray spans at most two along each axis.
    if (rayReach_ > piece.shortRay)
        return false;
    if (piece.clearKnown && piece.clear.Contain(reach_)) {
        ++meshesLeftOutByRoom_;
        return true;
    }
    if (gatherings_ < piece.recheckAt)
        return false;  // near the rays a moment ago: most likely still
    if (!meshClearOf(piece, reach_)) {
        piece.recheckAt = gatherings_ + kRecheckGatherings;
        return false;
    }
    // Clear of the rays: most likely clear of some room round them too, for the next steps.
    const btScalar speed = body_.body->getLinearVelocity().length();
    const btScalar margin = std::min(kClearMargin + speed * kClearLead, kMostClearMargin);
    const btVector3 room(margin, margin, margin);
    const btDbvtVolume around = btDbvtVolume::FromMM(reach_.Mins() - room, reach_.Maxs() + room);
    piece.clearKnown = meshClearOf(piece, around);
    piece.clear = around;
    return true;
}

bool WheelRays::meshClearOf(const StaticPiece& piece, const btDbvtVolume& box) const {
    // Every ray inside the box lies inside it taken into the mesh's frame as the ray is.
    btVector3 low = box.Mins(), high = box.Maxs();
    if (!piece.plainFrame)
        boxInFrame(piece, low, high);
    return !piece.grid->holdsAnyNear(low, high);
}

void WheelRays::refreshStatics(unsigned mask) {
    if (staticsValid_ && staticsVersion_ == world_.staticsVersion && staticsMask_ == mask &&
        staticRegion_.Contain(reach_))
        return;
    const btScalar speed = body_.body->getLinearVelocity().length();
    const btScalar margin = std::min(kRegionMargin + speed * kRegionLead, kMostRegionMargin);
    const btVector3 room(margin, margin, margin);
    staticRegion_ = btDbvtVolume::FromMM(reach_.Mins() - room, reach_.Maxs() + room);
    found_.clear();
    world_.collectStatics(staticRegion_, mask, TriggerQuery::Ignore, body_.body.get(), found_);
    if (pieces_.size() < found_.size())
        pieces_.resize(found_.size());
    pieceCount_ = found_.size();
    for (std::size_t i = 0; i < pieceCount_; ++i)
        describe(found_[i], pieces_[i]);
    staticsVersion_ = world_.staticsVersion;
    staticsMask_ = mask;
    staticsValid_ = true;
    ++staticSearches_;
}

void WheelRays::describe(const NearbyObject& found, StaticPiece& piece) const {
    piece.box = found.box;
    piece.object = found.object;
    piece.frame = found.object->getWorldTransform();
    piece.plainFrame =
        piece.frame.getOrigin() == btVector3(0, 0, 0) && piece.frame.getBasis() == btMatrix3x3::getIdentity();
    piece.turn = piece.frame.getBasis().absolute();
    piece.kind = StaticPiece::Kind::Other;
    piece.grid = nullptr;
    piece.clearKnown = false;
    piece.recheckAt = 0;
    const btCollisionShape* shape = found.object->getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        piece.kind = StaticPiece::Kind::Box;
        piece.half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        return;
    }
    const auto* info = static_cast<const ObjectInfo*>(found.object->getUserPointer());
    if (shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE || !info->collider ||
        !info->collider->meshGrid)
        return;
    piece.grid = info->collider->meshGrid.get();
    piece.kind = StaticPiece::Kind::Mesh;
    // A ray reaching r along each world axis reaches r times a column's sum of the turn along the
    // frame's axes; under 0.9 of a cell (rounding, and the cast's allowance of kNearbySlack, all
    // well within the rest of the cell) it falls across one cell boundary at most.
    const btMatrix3x3& t = piece.turn;
    const int u = piece.grid->axisU(), v = piece.grid->axisV();
    const btScalar widest = std::max(t[0][u] + t[1][u] + t[2][u], t[0][v] + t[1][v] + t[2][v]);
    piece.shortRay = btScalar(0.9) * piece.grid->cellSize() / widest / (1 + kFrameRounding) - kFrameRounding;
}

bool WheelRays::cast(const btVector3& from, const btVector3& to, WheelGround& ground) {
    // A ray of the step's own (the rig's, bit for bit; the rig casts them in their order) reads
    // its boxes' verdicts, and lies inside the gathered box, which was made round it.
    int lane = -1;
    if (nearbyValid_) {
        lane = lanes_.holds(nextLane_, from, to) ? nextLane_ : lanes_.laneOf(from, to);
        if (lane >= 0)
            nextLane_ = lane + 1;
    }
    // A ray outside the gathered box (it should not happen) searches the world like any other.
    // (The gathering left out mesh pieces that no ray longer than the rig's can reach.)
    const auto inside = [&] {
        btVector3 low = from, high = from;
        low.setMin(to);
        high.setMax(to);
        return reach_.Contain(btDbvtVolume::FromMM(low, high));
    };
    const bool gathered = nearbyValid_ && (lane >= 0 || inside()) && (to - from).length2() <= longestRay2_;
    if (!gathered)
        lane = -1;
    judgedRays_ += lane >= 0 ? 1 : 0;
    RayResult hit;
    const unsigned mask = world_.collisionMaskOf(body_.info.layer);
    const bool met =
        gathered ? world_.castRay(from, to, mask, TriggerQuery::Ignore, body_.body.get(), hit, nearby_, lane)
                 : world_.castRay(from, to, mask, TriggerQuery::Ignore, body_.body.get(), hit);
    if (!met)
        return false;
    const auto* info = static_cast<const ObjectInfo*>(hit.object->getUserPointer());
    if (info && info->body == &body_)
        return false;  // a trigger riding on the car itself
    const Collider* collider = info ? world_.colliderOf(*info, hit.child) : nullptr;
    ground.surface = collider ? collider->surface() : Surface{};
    ground.normal = hit.normal.fuzzyZero() ? btVector3(0, 1, 0) : hit.normal.normalized();
    ground.fraction = hit.fraction;
    return true;
}

}  // namespace tv::physics_detail
