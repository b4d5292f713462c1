#pragma once
// The static colliders' boxes in a grid seen from above, for rays and box searches.
#include <cstdint>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

class btCollisionObject;

namespace tv::physics_detail {

/// The boxes of the static colliders (never moved, without a body) in a uniform grid over x and
/// z, each cell listing the boxes that reach into it. A short ray or a small box looks at the one
/// or few cells it spans instead of walking the broadphase's tree of resting objects, whose walk
/// costs a thousand instructions a ray for levels of a few dozen statics. Statics change seldom
/// (one comes, goes, changes layer or is moved for the first time): the grid is built again then.
///
/// Boxes are met in the order they were given (their place in it is their rank in the order of
/// ties), whatever cells they were found in.
class StaticGrid {
  public:
    /// A static collider: the box the broadphase keeps for it, and what a ray's filter asks of it.
    struct Entry {
        btDbvtVolume box;
        const btCollisionObject* object = nullptr;
        int layer = 0;
        bool trigger = false;
        uint64_t order = 0;  ///< when its collider was registered
    };

    /// Builds the grid of `entries`, in their order of ties; reuses its lists' room.
    void build(const std::vector<Entry>& entries);
    /// True when the grid was built from entries just like `entries` (the same objects in the
    /// same order, with the same boxes, layers and trigger flags): building it again would
    /// make the same grid.
    bool builtFrom(const std::vector<Entry>& entries) const;
    std::size_t size() const { return entries_.size(); }
    /// Cells along x and z (for tests).
    int columns() const { return columns_; }
    int rows() const { return rows_; }

    /// Calls visit(entry) for every entry whose box meets `box`, each once, in their order.
    template <class Visit>
    void query(const btDbvtVolume& box, Visit&& visit) {
        if (entries_.empty() || !Intersect(bounds_, box))
            return;
        const int x0 = column(box.Mins().x()), x1 = column(box.Maxs().x());
        const int z0 = row(box.Mins().z()), z1 = row(box.Maxs().z());
        const int cells = (x1 - x0 + 1) * (z1 - z0 + 1);
        if (cells == 1) {
            // Most rays: one cell, whose list is in order already.
            const std::size_t cell = static_cast<std::size_t>(z0) * static_cast<std::size_t>(columns_) +
                                     static_cast<std::size_t>(x0);
            for (uint32_t i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i)
                if (const Entry& e = entries_[items_[i]]; Intersect(e.box, box))
                    visit(e);
            return;
        }
        if (cells > kMostQueryCells) {
            // A long ray or a large box: every entry, in order.
            for (const Entry& e : entries_)
                if (Intersect(e.box, box))
                    visit(e);
            return;
        }
        gather(x0, x1, z0, z1, box);
        for (uint32_t index : found_)
            visit(entries_[index]);
    }

  private:
    /// A query spanning more cells than this looks at every entry instead.
    static constexpr int kMostQueryCells = 16;

    int column(btScalar x) const { return cellOf((x - originX_) * inverseCell_, columns_); }
    int row(btScalar z) const { return cellOf((z - originZ_) * inverseCell_, rows_); }
    /// The cell a coordinate in cells falls in, clamped to the grid; monotonic, so that boxes
    /// that meet share a cell.
    static int cellOf(btScalar at, int count) {
        if (!(at > 0))
            return 0;
        if (!(at < static_cast<btScalar>(count - 1)))
            return count - 1;
        return static_cast<int>(at);
    }
    /// The entries of cells x0..x1 by z0..z1 meeting `box` into found_, each once, in order.
    void gather(int x0, int x1, int z0, int z1, const btDbvtVolume& box);

    std::vector<Entry> entries_;
    bool built_ = false;
    btDbvtVolume bounds_;  ///< of every entry
    btScalar originX_ = 0, originZ_ = 0, inverseCell_ = 1;
    int columns_ = 1, rows_ = 1;
    std::vector<uint32_t> cellStart_;  ///< cell c lists items_[cellStart_[c] .. cellStart_[c + 1])
    std::vector<uint32_t> items_;      ///< entry indices, ascending within each cell
    std::vector<uint32_t> seen_;       ///< per entry: the last gather that took it
    uint32_t gathers_ = 0;
    std::vector<uint32_t> found_;
    std::vector<uint32_t> next_;  ///< while building: the next free item of each cell
};

}  // namespace tv::physics_detail
