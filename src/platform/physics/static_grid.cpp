#include "platform/physics/static_grid.hpp"

#include <algorithm>
#include <cmath>

namespace tv::physics_detail {
namespace {

// About this many cells for each static collider, no cell narrower than kLeastCell metres and
// no more than kMostCells cells in all: a level's statics lie along its roads, so most cells of
// its bounds are empty and the occupied ones hold a few pieces each.
constexpr btScalar kCellsPerEntry = 8;
constexpr btScalar kLeastCell = 4;
constexpr int kMostCells = 16384;

}  // namespace

void StaticGrid::build(const std::vector<Entry>& entries) {
    built_ = true;
    entries_ = entries;
    seen_.assign(entries_.size(), 0);
    gathers_ = 0;
    cellStart_.clear();
    items_.clear();
    if (entries_.empty())
        return;
    bounds_ = entries_.front().box;
    for (const Entry& e : entries_)
        Merge(bounds_, e.box, bounds_);
    const btScalar width = std::max(bounds_.Maxs().x() - bounds_.Mins().x(), kLeastCell);
    const btScalar depth = std::max(bounds_.Maxs().z() - bounds_.Mins().z(), kLeastCell);
    const btScalar wanted =
        std::min(kCellsPerEntry * static_cast<btScalar>(entries_.size()), static_cast<btScalar>(kMostCells));
    btScalar cell = std::max(std::sqrt(width * depth / wanted), kLeastCell);
    auto across = [&cell](btScalar length) {
        return std::max(1, static_cast<int>(std::ceil(length / cell)));
    };
    while (static_cast<long long>(across(width)) * across(depth) > kMostCells)
        cell *= 1.25f;
    columns_ = across(width);
    rows_ = across(depth);
    originX_ = bounds_.Mins().x();
    originZ_ = bounds_.Mins().z();
    inverseCell_ = 1 / cell;

    // Counted, then filled in entry order, so that each cell's list is in the order of ties.
    const auto cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    cellStart_.assign(cells + 1, 0);
    auto forEachCell = [this](const Entry& e, auto&& take) {
        const int x0 = column(e.box.Mins().x()), x1 = column(e.box.Maxs().x());
        const int z0 = row(e.box.Mins().z()), z1 = row(e.box.Maxs().z());
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                take(static_cast<std::size_t>(z) * static_cast<std::size_t>(columns_) +
                     static_cast<std::size_t>(x));
    };
    for (const Entry& e : entries_)
        forEachCell(e, [this](std::size_t c) { ++cellStart_[c + 1]; });
    for (std::size_t c = 0; c < cells; ++c)
        cellStart_[c + 1] += cellStart_[c];
    items_.resize(cellStart_[cells]);
    next_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t i = 0; i < entries_.size(); ++i)
        forEachCell(entries_[i], [this, i](std::size_t c) { items_[next_[c]++] = static_cast<uint32_t>(i); });
}

bool StaticGrid::builtFrom(const std::vector<Entry>& entries) const {
    if (!built_ || entries.size() != entries_.size())
        return false;
    auto same = [](const btVector3& a, const btVector3& b) {
        return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& a = entries[i];
        const Entry& b = entries_[i];
        if (a.object != b.object || a.layer != b.layer || a.trigger != b.trigger || a.order != b.order ||
            !same(a.box.Mins(), b.box.Mins()) || !same(a.box.Maxs(), b.box.Maxs()))
            return false;
    }
    return true;
}

void StaticGrid::gather(int x0, int x1, int z0, int z1, const btDbvtVolume& box) {
    if (++gathers_ == 0) {
        // Wrapped after four billion gathers: no entry may look taken by this one.
        std::fill(seen_.begin(), seen_.end(), 0);
        gathers_ = 1;
    }
    found_.clear();
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const std::size_t cell = static_cast<std::size_t>(z) * static_cast<std::size_t>(columns_) +
                                     static_cast<std::size_t>(x);
            for (uint32_t i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) {
                const uint32_t index = items_[i];
                if (seen_[index] == gathers_)
                    continue;
                seen_[index] = gathers_;
                if (Intersect(entries_[index].box, box))
                    found_.push_back(index);
            }
        }
    // A few entries from a few cells: an insertion sort puts them back in order.
    for (std::size_t i = 1; i < found_.size(); ++i)
        for (std::size_t j = i; j > 0 && found_[j] < found_[j - 1]; --j)
            std::swap(found_[j], found_[j - 1]);
}

}  // namespace tv::physics_detail
