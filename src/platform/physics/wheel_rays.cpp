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

/// True when `outer` reaches across all of `inner` seen from above (y up).
bool spansAcross(const btDbvtVolume& outer, const btDbvtVolume& inner) {
    return outer.Mins().x() <= inner.Mins().x() && outer.Mins().z() <= inner.Mins().z() &&
           outer.Maxs().x() >= inner.Maxs().x() && outer.Maxs().z() >= inner.Maxs().z();
}

}  // namespace

WheelRays::WheelRays(WorldImpl& world, BodyProxy& body) : world_(world), body_(body) {
    // The ground and what a car drives over or beside: a few of each.
    nearby_.moving.reserve(8);
    nearby_.statics.reserve(16);
    nearby_.under.reserve(2);
    nearby_.movers.reserve(8);
    found_.reserve(16);
    pieces_.reserve(16);
}

void WheelRays::gather(const WheelRig& rig) {
    // The rays the rig is about to cast: from each wheel's mount, placed for this step, down by
    // its spring's rest length and its radius.
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 high = -low;
    for (const RigWheel& wheel : rig.wheels) {
        const btVector3 end = wheel.hardPoint + wheel.direction * (wheel.restLength + wheel.radius);
        low.setMin(wheel.hardPoint);
        low.setMin(end);
        high.setMax(wheel.hardPoint);
        high.setMax(end);
    }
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
    for (std::size_t i = 0; i < pieceCount_; ++i) {
        const StaticPiece& piece = pieces_[i];
        if (!Intersect(piece.box, reach_))
            continue;
        const bool under = piece.kind == StaticPiece::Kind::Box && spansAcross(piece.box, reach_);
        (under ? nearby_.under : nearby_.statics).push_back({&piece, rank++});
    }
    world_.collectMovers(reach_, mask, TriggerQuery::Ignore, self, nearby_.movers);
    nearbyValid_ = true;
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
    piece.kind = StaticPiece::Kind::Other;
    piece.grid = nullptr;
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
}

bool WheelRays::cast(const btVector3& from, const btVector3& to, WheelGround& ground) {
    // A ray outside the gathered box (it should not happen) searches the world like any other.
    btVector3 low = from, high = from;
    low.setMin(to);
    high.setMax(to);
    const bool gathered = nearbyValid_ && reach_.Contain(btDbvtVolume::FromMM(low, high));
    RayResult hit;
    const unsigned mask = world_.collisionMaskOf(body_.info.layer);
    const bool met =
        gathered ? world_.castRay(from, to, mask, TriggerQuery::Ignore, body_.body.get(), hit, nearby_)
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
