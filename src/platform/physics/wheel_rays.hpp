#pragma once
// The rays a car's wheels cast down each step, and what they keep between steps.
#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include "platform/physics/ray_lanes.hpp"
#include "platform/physics/triangle_grid.hpp"
#include "platform/physics/wheel_rig.hpp"

class btCollisionObject;

namespace tv::physics_detail {

struct BodyProxy;
struct WorldImpl;

/// A collision object a query may meet, with the box it was found by.
struct NearbyObject {
    btDbvtVolume box;
    const btCollisionObject* object;
};

/// A static collider near a car's wheels, with what its rays need of it read once: they test
/// it many times over many steps.
struct StaticPiece {
    enum class Kind : uint8_t {
        Box,    ///< a box, tested exactly in its own frame
        Mesh,   ///< a triangle mesh with a grid of its triangles
        Other,  ///< anything else, tested as any object found in the world
    };
    btDbvtVolume box;  ///< the broadphase's
    const btCollisionObject* object = nullptr;
    Kind kind = Kind::Other;
    btTransform frame;        ///< the object's placement
    bool plainFrame = false;  ///< the frame is the world's own: unturned at the origin
    btMatrix3x3 turn;         ///< the frame's turn with each entry made positive, for boxes
    /// A mesh's: no ray longer than this (metres, along any world axis) spans more than two of
    /// its grid's cells along either of the grid's axes.
    btScalar shortRay = 0;
    /// A mesh's: a world box known to hold no triangle near it, for rays no longer than shortRay.
    btDbvtVolume clear;
    bool clearKnown = false;
    uint64_t recheckAt = 0;   ///< a mesh found near the rays is not looked at again before this gathering
    btVector3 half{0, 0, 0};  ///< a box's half extents with its margin
    const TriangleGrid* grid = nullptr;  ///< a mesh's
};

/// A static piece with its place in the order a search of the broadphase met it.
struct RankedPiece {
    const StaticPiece* piece;
    int rank;
};

/// What a car's wheel rays may meet in a step. The order a search of the broadphase meets it
/// in (what moves, bodies and the like, then what stands still, then the tracked movers) is the
/// order of ties: of two hits equally far the one met first is taken. Boxes under the whole car
/// (the ground) are tested last, when the road above them has already been found and they
/// are passed over at the cost of a box test; their rank keeps them winning the ties they won
/// before.
struct Surroundings {
    std::vector<NearbyObject> moving;
    std::vector<RankedPiece> statics;
    std::vector<RankedPiece> under;  ///< boxes under the whole car
    std::vector<NearbyObject> movers;
    /// The places in the order of ties the static pieces take, those left out as too far from
    /// every ray included.
    int staticRanks = 0;
    /// The verdicts of the boxes of moving, statics, under and movers (in that order) for the
    /// rays of the step, when they were worked out for all at once (see RayLanes); empty when not.
    std::vector<RayLanes::Verdict> verdicts;
    void clear() {
        staticRanks = 0;
        moving.clear();
        statics.clear();
        under.clear();
        movers.clear();
        verdicts.clear();
    }
};

/// Casts the wheel rays of one body's rig: skips the car's own body and every trigger, and
/// honours the layer matrix of the car's layer.
///
/// Before each step it gathers what the four rays can meet, so that each ray tests those few
/// objects instead of searching the world. The static colliders among them (a track's road
/// pieces, its barriers, the ground) are found once for a region somewhat larger than the
/// wheels' reach and kept while the wheels stay inside it: a car passes over the same road
/// piece for many steps. The world's count of changes to its static colliders tells when a
/// static collider came, went, changed layer or was moved, and the region is searched afresh.
///
/// A mesh piece whose box takes in the rays but none of whose triangles lies near them (a road
/// piece on a bend, the verge across the road) is left out of the step, keeping its place in the
/// order of ties; one found clear of some room round the rays is known to stay so while the
/// rays stay inside that room.
class WheelRays : public WheelProbe {
  public:
    WheelRays(WorldImpl& world, BodyProxy& body);
    /// Gathers, at the start of the rig's step, the objects its wheel rays could meet.
    void gather(const WheelRig& rig) override;
    /// Forgets the gathered objects; rays search the world again.
    void forgetNearby() {
        nearbyValid_ = false;
        lanes_.clear();
    }
    bool cast(const btVector3& from, const btVector3& to, WheelGround& ground) override;

    /// Times the static colliders were searched for since the rig was made (for tests).
    uint64_t staticSearches() const { return staticSearches_; }
    /// Times a mesh piece was left out of a step, and of those, times for being inside room
    /// round the rays found clear at an earlier step (for tests).
    uint64_t meshesLeftOut() const { return meshesLeftOut_; }
    uint64_t meshesLeftOutByRoom() const { return meshesLeftOutByRoom_; }
    /// Rays cast with their boxes' verdicts found at the gathering (for tests).
    uint64_t judgedRays() const { return judgedRays_; }

  private:
    /// The static colliders of a region around `reach_` for layer mask `mask`, searched afresh
    /// unless the kept ones still hold.
    void refreshStatics(unsigned mask);

    /// True when no ray of the step can meet a triangle of mesh piece `piece`: none lies near
    /// the rays' box, and every ray's own search of the mesh's grid would have said so.
    bool meshOutOfReach(StaticPiece& piece);
    /// True when no triangle of mesh piece `piece` lies near the world box `box`.
    bool meshClearOf(const StaticPiece& piece, const btDbvtVolume& box) const;

    /// Reads what its rays need of a static collider into `piece`.
    void describe(const NearbyObject& found, StaticPiece& piece) const;
    /// Works out the verdict of every gathered box for all of the rig's rays at once (rayFrom_,
    /// rayTo_), when they are few enough.
    void judgeBoxes();

    WorldImpl& world_;
    BodyProxy& body_;
    Surroundings nearby_;
    btDbvtVolume reach_;     ///< the box the gathered objects were found in
    btScalar rayReach_ = 0;  ///< how far (metres) any one ray reaches along any world axis
    /// The square of the longest ray cast among the gathered objects (square metres): the
    /// rig's, with room for rounding.
    btScalar longestRay2_ = 0;
    uint64_t gatherings_ = 0;  ///< times the rays were gathered for, as a clock for StaticPiece::recheckAt
    bool nearbyValid_ = false;
    RayLanes lanes_;  ///< the rays of the step, when every gathered box's verdict was found for them
    /// The rays the rig casts in the step, as it casts them: from each wheel's mount down by its
    /// reach; the first kLanes of `rays_`.
    btVector3 rayFrom_[RayLanes::kLanes], rayTo_[RayLanes::kLanes];
    int rays_ = 0;
    int nextLane_ = 0;  ///< the lane of the ray the rig most likely casts next

    std::vector<NearbyObject> found_;  ///< static colliders meeting `staticRegion_`, kept for their room
    std::vector<StaticPiece> pieces_;  ///< the first `pieceCount_` describe them; the rest keep their room
    std::size_t pieceCount_ = 0;
    btDbvtVolume staticRegion_;
    uint64_t staticsVersion_ = 0;  ///< the world's count of static changes they were found at
    unsigned staticsMask_ = 0;     ///< the layer mask they were found for
    bool staticsValid_ = false;
    uint64_t staticSearches_ = 0;
    uint64_t meshesLeftOut_ = 0;
    uint64_t meshesLeftOutByRoom_ = 0;
    uint64_t judgedRays_ = 0;
};

}  // namespace tv::physics_detail
