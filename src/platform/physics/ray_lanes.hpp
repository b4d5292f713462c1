#pragma once
// Up to four rays side by side, each box they may meet tested against all four in one pass.
#include <algorithm>
#include <cstdint>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

namespace tv::physics_detail {

/// What a ray's box test needs of the ray: its start, the inverse of its run along each axis
/// and the box it spans (world frame, metres).
struct RaySlabs {
    btVector3 from, inverse, low, high;

    /// For the ray from..to. An axis the ray does not run along gets a huge finite inverse, which
    /// keeps 0 * inverse from turning into NaN.
    static RaySlabs of(const btVector3& from, const btVector3& to);

    /// True when the part of the ray before fraction `closest` (0..1) passes through `box`.
    bool crosses(const btDbvtVolume& box, btScalar closest) const {
        const btVector3& lo = box.Mins();
        const btVector3& hi = box.Maxs();
        // The ray's own bounds reject most boxes with comparisons alone.
        if (lo.x() > high.x() || hi.x() < low.x() || lo.y() > high.y() || hi.y() < low.y() ||
            lo.z() > high.z() || hi.z() < low.z())
            return false;
        return slabsCross(box, closest);
    }

    /// crosses() for a box that meets the ray's bounds.
    bool slabsCross(const btDbvtVolume& box, btScalar closest) const {
        const btVector3& lo = box.Mins();
        const btVector3& hi = box.Maxs();
        btScalar enter = 0, leave = closest;
        for (int i = 0; i < 3; ++i) {
            const btScalar t0 = (lo[i] - from[i]) * inverse[i];
            const btScalar t1 = (hi[i] - from[i]) * inverse[i];
            enter = std::max(enter, std::min(t0, t1));
            leave = std::min(leave, std::max(t0, t1));
        }
        return enter <= leave;
    }
};

/// The rays of one car's wheels in a step, up to four, whose tests against the boxes of what
/// they gathered are made for all four at once: a box's verdict for each ray is worked out in
/// one pass of the processor's four-wide arithmetic at the gathering, and each ray's cast then
/// reads its own. The verdicts are exactly those of RaySlabs::crosses, ray by ray: the same
/// operations on the same numbers, lane by lane.
class RayLanes {
  public:
    static constexpr int kLanes = 4;

    /// A box's verdict for every ray: whether it may be crossed at all, and from what fraction.
    struct Verdict {
        btScalar enter[kLanes];  ///< where the ray enters the box (0..1)
        unsigned crossed = 0;    ///< bit i: ray i passes through the box somewhere before its end
        /// RaySlabs::crosses(box, closest) for ray `lane`, `closest` being over 0.
        bool crosses(int lane, btScalar closest) const {
            return (crossed >> lane & 1u) && enter[lane] <= closest;
        }
    };

    /// Takes the rays from[i]..to[i], i < count (1..kLanes). False, and no rays taken, when some
    /// number of a ray is not finite or a ray runs so little along an axis that its inverse is
    /// not: the verdicts could then differ from crosses'.
    bool set(int count, const btVector3* from, const btVector3* to);
    /// Forgets the rays: laneOf finds none.
    void clear() { count_ = 0; }
    /// The lane of the ray from..to, bit for bit one of those set; -1 for none.
    int laneOf(const btVector3& from, const btVector3& to) const;
    /// True when lane `lane` holds the ray from..to, bit for bit.
    bool holds(int lane, const btVector3& from, const btVector3& to) const {
        return lane >= 0 && lane < count_ && same(from_[lane], from) && same(to_[lane], to);
    }
    /// The verdict of box `box` for every ray set, into `v`; false when some bound of the box
    /// is not a finite number, whose verdicts might not be crosses' to the bit.
    bool verdict(const btDbvtVolume& box, Verdict& v) const;
    /// True when every bound of `box` is a finite number.
    static bool finite(const btDbvtVolume& box);

  private:
    static bool same(const btVector3& a, const btVector3& b) {
        return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
    }
    /// Works out the lanes' starts, inverses and bounds from from_ and to_; false when some
    /// number is not finite.
    bool fill();

    int count_ = 0;
    btVector3 from_[kLanes], to_[kLanes];
    /// Lane by lane: the rays' starts, inverses and bounds, one array an axis.
    alignas(16) btScalar fromAxis_[3][kLanes];
    alignas(16) btScalar inverseAxis_[3][kLanes];
    alignas(16) btScalar lowAxis_[3][kLanes];
    alignas(16) btScalar highAxis_[3][kLanes];
};

}  // namespace tv::physics_detail
