#pragma once
// Rebuilding the broadphase's tree of resting objects in place.
#include <cstddef>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

namespace tv::physics_detail {

/// Reshapes a Bullet bounding-box tree from its own nodes, allocating nothing once its lists have
/// grown: a leaf about as large as all the others together (a ground slab) hangs right under
/// the node that covers them, where rays and boxes meet it at once instead of at the bottom of
/// every path; the rest are split where a ray is least likely to need both sides (the surface
/// area rule).
class RestingTreeBuilder {
  public:
    void rebuild(btDbvt& tree);

  private:
    void collect(btDbvtNode* root);
    btDbvtNode* build(btDbvtNode** first, btDbvtNode** last);
    btDbvtNode* join(btDbvtNode* a, btDbvtNode* b);
    /// Sorts the leaves along the best axis and returns how many go to the first side.
    std::ptrdiff_t bestSplit(btDbvtNode** first, btDbvtNode** last);
    static void sortAlong(btDbvtNode** first, btDbvtNode** last, int axis);

    std::vector<btDbvtNode*> leaves_;
    std::vector<btDbvtNode*> spare_;  ///< the tree's inner nodes, handed out again by join
    std::vector<btDbvtNode*> stack_;
    std::vector<btScalar> rightArea_;  ///< surface of the leaves from each place to the end
};

}  // namespace tv::physics_detail
