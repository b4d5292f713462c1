/*
 * Takes a bounding-box tree apart into its leaves and inner nodes, then links the same nodes into
 * a new shape from the top down. collect has to run before build: build reorders the gathered
 * leaves in place, and join takes each parent from the inner nodes set aside. Leaf volumes stay as
 * they are, while inner volumes are merged afresh once both children are finished.
 */
#include "platform/physics/resting_tree.hpp"

#include <algorithm>

namespace tv::physics_detail {
namespace {

// A leaf whose box measures more than this share of its whole group's box goes on top.
constexpr btScalar kLargeShare = 0.5f;

// A sum of edges, not a product, so a flat box still counts as large: 100 by 0 by 100 measures
// 200, though its volume is 0.
btScalar girth(const btVector3& size) {
    return size.x() + size.y() + size.z();
}

}  // namespace

void RestingTreeBuilder::rebuild(btDbvt& tree) {
    if (!tree.m_root || tree.m_root->isleaf())
        return;
    collect(tree.m_root);
    tree.m_root = build(leaves_.data(), leaves_.data() + leaves_.size());
    // join sets the parents of children only, so the reused root may still point at its old
    // parent.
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
    btVector3 centreLow = low, centreHigh = high;
    btDbvtNode** largest = first;
    for (btDbvtNode** n = first; n != last; ++n) {
        const btDbvtVolume& box = (*n)->volume;
        low.setMin(box.Mins());
        high.setMax(box.Maxs());
        centreLow.setMin(box.Center());
        centreHigh.setMax(box.Center());
        if (girth(box.Lengths()) > girth((*largest)->volume.Lengths()))
            largest = n;
    }
    // A 100 by 1 by 100 slab (201) in a 100 by 10 by 100 group (210) exceeds 105 and is set apart.
    if (girth((*largest)->volume.Lengths()) > kLargeShare * girth(high - low)) {
        std::iter_swap(largest, last - 1);
        return join(build(first, last - 1), *(last - 1));
    }
    // Halving by count keeps both sides non-empty even when all centres coincide: 5 leaves split
    // into 2 and 3.
    const int axis = (centreHigh - centreLow).maxAxis();
    btDbvtNode** middle = first + (last - first) / 2;
    std::nth_element(first, middle, last, [axis](const btDbvtNode* a, const btDbvtNode* b) {
        return a->volume.Center()[axis] < b->volume.Center()[axis];
    });
    return join(build(first, middle), build(middle, last));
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
