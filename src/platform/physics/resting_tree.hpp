#pragma once
// Rebuilding the broadphase's tree of resting objects in place.
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

namespace tv::physics_detail {

/// Reshapes a Bullet bounding-box tree from its own nodes, allocating nothing once its lists have
/// grown: a leaf about as large as all the others together (a ground slab) hangs right under
/// the node that covers them, where rays and boxes meet it at once instead of at the bottom of
/// every path; the rest are split in halves at the middle of their widest spread.
class RestingTreeBuilder {
  public:
    void rebuild(btDbvt& tree);

  private:
    void collect(btDbvtNode* root);
    btDbvtNode* build(btDbvtNode** first, btDbvtNode** last);
    btDbvtNode* join(btDbvtNode* a, btDbvtNode* b);

    std::vector<btDbvtNode*> leaves_;
    std::vector<btDbvtNode*> spare_;  ///< the tree's inner nodes, handed out again by join
    std::vector<btDbvtNode*> stack_;
};

}  // namespace tv::physics_detail
