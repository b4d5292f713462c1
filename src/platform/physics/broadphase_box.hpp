#pragma once
// A proxy's new box in Bullet's tree broadphase, without the call into Bullet when the box stays
// inside the tree leaf it already has.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace tv::physics_detail {

/// Gives `proxy` (a proxy of `broadphase`) the box from `low` to `high`, world units, leaving the
/// broadphase exactly as `broadphase.setAabb` leaves it.
///
/// Most moves of a body keep its box inside the stretched leaf the tree holds for it (traffic
/// travels many steps before its leaf must grow ahead). Bullet then changes nothing in its trees
/// and finds no pairs: it counts the call, keeps the box and puts the proxy at the head of the
/// list of proxies moved this round. That is done here inline; a box that leaves its leaf, a
/// proxy in the tree of resting ones, or a box that is no box at all (NaN) goes through Bullet.
inline void moveBroadphaseBox(btDbvtBroadphase& broadphase, btBroadphaseProxy& proxy, const btVector3& low,
                              const btVector3& high, btDispatcher* dispatcher) {
    auto& moved = static_cast<btDbvtProxy&>(proxy);
    const btDbvtVolume box = btDbvtVolume::FromMM(low, high);
    if (moved.stage == btDbvtBroadphase::STAGECOUNT || !Intersect(moved.leaf->volume, box) ||
        !moved.leaf->volume.Contain(box)) {
        broadphase.setAabb(&proxy, low, high, dispatcher);
        return;
    }
    ++broadphase.m_updates_call;
    // Out of the list of its round (the first entry has no link back: the list's head moves on).
    btDbvtProxy*& oldList = broadphase.m_stageRoots[moved.stage];
    if (moved.links[0])
        moved.links[0]->links[1] = moved.links[1];
    else
        oldList = moved.links[1];
    if (moved.links[1])
        moved.links[1]->links[0] = moved.links[0];
    moved.m_aabbMin = low;
    moved.m_aabbMax = high;
    // ... and at the head of the current round's list.
    moved.stage = broadphase.m_stageCurrent;
    btDbvtProxy*& list = broadphase.m_stageRoots[broadphase.m_stageCurrent];
    moved.links[0] = nullptr;
    moved.links[1] = list;
    if (list)
        list->links[0] = &moved;
    list = &moved;
}

}  // namespace tv::physics_detail
