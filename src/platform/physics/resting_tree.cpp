#include "platform/physics/resting_tree.hpp"

#include <algorithm>

namespace tv::physics_detail {
namespace {

// A leaf whose box measures more than this share of its whole group's box goes on top.
constexpr btScalar kLargeShare = 0.5f;

btScalar girth(const btVector3& size) {
    return size.x() + size.y() + size.z();
}

btScalar area(const btDbvtVolume& box) {
    const btVector3 size = box.Lengths();
    return size.x() * size.y() + size.y() * size.z() + size.z() * size.x();
}

}  // namespace

void RestingTreeBuilder::rebuild(btDbvt& tree) {
    if (!tree.m_root || tree.m_root->isleaf())
        return;
    collect(tree.m_root);
    tree.m_root = build(leaves_.data(), leaves_.data() + leaves_.size());
    tree.m_root->parent = nullptr;
}

void RestingTreeBuilder::collect(btDbvtNode* root) {
    leaves_.clear();
    spare_.clear();
    stack_.clear();
    stack_.push_back(root);
    while (!stack_.empty()) {
        btDbvtNode* node = stack_.back();
        stack_.pop_back();
        if (node->isleaf()) {
            leaves_.push_back(node);
        } else {
            spare_.push_back(node);
            stack_.push_back(node->childs[0]);
            stack_.push_back(node->childs[1]);
        }
    }
}

btDbvtNode* RestingTreeBuilder::build(btDbvtNode** first, btDbvtNode** last) {
    if (last - first == 1)
        return *first;
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), high = -low;
    btDbvtNode** largest = first;
    for (btDbvtNode** n = first; n != last; ++n) {
        const btDbvtVolume& box = (*n)->volume;
        low.setMin(box.Mins());
        high.setMax(box.Maxs());
        if (girth(box.Lengths()) > girth((*largest)->volume.Lengths()))
            largest = n;
    }
    if (girth((*largest)->volume.Lengths()) > kLargeShare * girth(high - low)) {
        std::iter_swap(largest, last - 1);
        return join(build(first, last - 1), *(last - 1));
    }
    btDbvtNode** middle = first + bestSplit(first, last);
    return join(build(first, middle), build(middle, last));
}

std::ptrdiff_t RestingTreeBuilder::bestSplit(btDbvtNode** first, btDbvtNode** last) {
    // The split a ray is least likely to have to look on both sides of: the smallest sum of each
    // side's surface times its number of leaves, over every place along each axis. Long thin
    // colliders (field edges, rows of trunks) end up in groups of their own instead of
    // stretching the boxes of everything sorted beside them.
    const std::ptrdiff_t n = last - first;
    btScalar bestCost = BT_LARGE_FLOAT;
    int bestAxis = 0;
    std::ptrdiff_t best = n / 2;
    rightArea_.resize(static_cast<std::size_t>(n));
    for (int axis = 0; axis < 3; ++axis) {
        sortAlong(first, last, axis);
        btDbvtVolume box = first[n - 1]->volume;
        for (std::ptrdiff_t i = n - 1; i > 0; --i) {
            Merge(box, first[i]->volume, box);
            rightArea_[static_cast<std::size_t>(i)] = area(box);
        }
        box = first[0]->volume;
        for (std::ptrdiff_t i = 1; i < n; ++i) {
            const btScalar cost = area(box) * static_cast<btScalar>(i) +
                                  rightArea_[static_cast<std::size_t>(i)] * static_cast<btScalar>(n - i);
            if (cost < bestCost) {
                bestCost = cost;
                bestAxis = axis;
                best = i;
            }
            Merge(box, first[i]->volume, box);
        }
    }
    if (bestAxis != 2)
        sortAlong(first, last, bestAxis);
    return best;
}

void RestingTreeBuilder::sortAlong(btDbvtNode** first, btDbvtNode** last, int axis) {
    std::sort(first, last, [axis](const btDbvtNode* a, const btDbvtNode* b) {
        return a->volume.Center()[axis] < b->volume.Center()[axis];
    });
}

btDbvtNode* RestingTreeBuilder::join(btDbvtNode* a, btDbvtNode* b) {
    // A tree of n leaves has n - 1 inner nodes, so there is always one to spare here.
    btDbvtNode* node = spare_.back();
    spare_.pop_back();
    node->childs[0] = a;
    node->childs[1] = b;
    a->parent = node;
    b->parent = node;
    Merge(a->volume, b->volume, node->volume);
    return node;
}

}  // namespace tv::physics_detail
