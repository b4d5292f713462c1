#pragma once
// The world's own list of colliders moved by their transforms.
#include <algorithm>
#include <cstddef>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

namespace tv::physics_detail {

struct ColliderProxy;

/// Solid colliders without a body that game code moves by writing their transforms (traffic),
/// kept out of Bullet's broadphase. Such a collider only ever meets triggers, rays and the
/// simulated bodies near it, yet in the broadphase each would have its tree leaf refitted and
/// its pairs searched every step. Here a move costs a box, and a step an insertion sort of an
/// almost sorted list: boxes in order of their low end along the axis the colliders spread
/// along most, so that a query is a binary search and a short scan.
class MoverSet {
  public:
    /// Takes a collider in with its world box; `proxy.moverSlot` follows it through the list.
    void add(ColliderProxy& proxy, const btDbvtVolume& box);
    void remove(ColliderProxy& proxy);
    /// The collider's new world box, given as the slot the collider holds (`proxy.moverSlot`).
    /// Inline: the box is built just before, and passing it through memory to an out-of-line
    /// call cost a stalled reload for every mover moved.
    void update(std::size_t slot, const btVector3& low, const btVector3& high) {
        entries_[slot].box = btDbvtVolume::FromMM(low, high);
        // The longest box only ever grows here; the periodic look at the axis measures it afresh.
        longest_ = std::max(longest_, high[axis_] - low[axis_]);
        sorted_ = false;
    }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    /// Calls visit(proxy, box) for every collider whose box meets `box`, in list order (the
    /// same from run to run). `visit` must not add or remove colliders.
    template <class Visit>
    void query(const btDbvtVolume& box, Visit&& visit) {
        if (!sorted_)
            sort();
        const int axis = axis_;
        const btScalar low = box.Mins()[axis] - longest_;
        const btScalar high = box.Maxs()[axis];
        auto it = std::lower_bound(entries_.begin(), entries_.end(), low,
                                   [axis](const Entry& e, btScalar v) { return e.box.Mins()[axis] < v; });
        for (; it != entries_.end() && it->box.Mins()[axis] <= high; ++it)
            if (Intersect(it->box, box))
                visit(*it->proxy, it->box);
    }

  private:
    struct Entry {
        btDbvtVolume box;
        ColliderProxy* proxy;
    };
    void sort();
    /// Picks the axis of the widest spread of the boxes' centres; true when it changed.
    bool chooseAxis();
    /// The longest box along the axis, measured.
    btScalar measureLongest() const;

    std::vector<Entry> entries_;
    int axis_ = 2;
    /// At least the longest box along the axis: how far back a query must look.
    btScalar longest_ = 0;
    bool sorted_ = true;
    int sortsSinceAxisCheck_ = kAxisCheckPeriod - 1;  ///< the first sort checks
    static constexpr int kAxisCheckPeriod = 64;       ///< sorts between checks: movers keep to their roads
};

}  // namespace tv::physics_detail
