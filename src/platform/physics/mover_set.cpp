#include "platform/physics/mover_set.hpp"

#include "platform/physics/physics_internal.hpp"

namespace tv::physics_detail {
namespace {

// A new axis must spread the colliders this much wider to be worth a full sort.
constexpr btScalar kAxisSwitchRatio = 1.5f;

}  // namespace

void MoverSet::add(ColliderProxy& proxy, const btDbvtVolume& box) {
    proxy.moverSlot = entries_.size();
    entries_.push_back({box, &proxy});
    longest_ = std::max(longest_, box.Maxs()[axis_] - box.Mins()[axis_]);
    sorted_ = false;
}

btScalar MoverSet::measureLongest() const {
    btScalar longest = 0;
    for (const Entry& e : entries_)
        longest = std::max(longest, e.box.Maxs()[axis_] - e.box.Mins()[axis_]);
    return longest;
}

void MoverSet::remove(ColliderProxy& proxy) {
    const std::size_t slot = proxy.moverSlot;
    if (slot >= entries_.size() || entries_[slot].proxy != &proxy)
        return;
    // Closing the gap keeps the rest in order.
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(slot));
    for (std::size_t i = slot; i < entries_.size(); ++i)
        entries_[i].proxy->moverSlot = i;
}

bool MoverSet::chooseAxis() {
    if (entries_.size() < 2)
        return false;
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), high = -low;
    for (const Entry& e : entries_) {
        const btVector3 centre = e.box.Center();
        low.setMin(centre);
        high.setMax(centre);
    }
    const btVector3 spread = high - low;
    const int widest = spread.maxAxis();
    if (widest == axis_ || !(spread[widest] > kAxisSwitchRatio * spread[axis_]))
        return false;
    axis_ = widest;
    return true;
}

void MoverSet::sort() {
    sorted_ = true;
    bool newAxis = false;
    if (++sortsSinceAxisCheck_ >= kAxisCheckPeriod) {
        sortsSinceAxisCheck_ = 0;
        newAxis = chooseAxis();
        // Boxes gone or turned shorter since: queries need not look back as far.
        longest_ = measureLongest();
    }
    const int axis = axis_;
    auto before = [axis](const Entry& a, const Entry& b) { return a.box.Mins()[axis] < b.box.Mins()[axis]; };
    if (newAxis) {
        std::sort(entries_.begin(), entries_.end(), before);
        for (std::size_t i = 0; i < entries_.size(); ++i)
            entries_[i].proxy->moverSlot = i;
    }
    // Insertion sort: each collider moves a little per step, so most stay where they are, and
    // only those that changed places are told their new slot (each costs a visit of its proxy).
    for (std::size_t i = 1; i < entries_.size(); ++i) {
        if (!before(entries_[i], entries_[i - 1]))
            continue;
        Entry moving = entries_[i];
        std::size_t j = i;
        while (j > 0 && before(moving, entries_[j - 1])) {
            entries_[j] = entries_[j - 1];
            entries_[j].proxy->moverSlot = j;
            --j;
        }
        entries_[j] = moving;
        moving.proxy->moverSlot = j;
    }
}

}  // namespace tv::physics_detail
