#pragma once
// A rigid body's shape: the compound of its solid colliders, whose broadphase box the world
// works out itself instead of through Bullet's calls.
#include <btBulletDynamicsCommon.h>

namespace tv::physics_detail {

/// The compound of a body's solid colliders. Bullet works out a moving body's box twice a step
/// (where it stands and where it is headed) through two calls each; this shape gives the same box
/// inline.
class BodyShape : public btCompoundShape {
  public:
    /// Marks the shape as one of these (Bullet's shapes carry -1).
    static constexpr int kUserIndex = 0x7b0d;

    BodyShape() : btCompoundShape(true) { setUserIndex(kUserIndex); }

    /// The box about the shape placed at `place`, world units: btCompoundShape::getAabb's, to the bit.
    void placedBox(const btTransform& place, btVector3& low, btVector3& high) const {
        btVector3 half(0, 0, 0), centre(0, 0, 0);
        if (getNumChildShapes() > 0) {
            half = btScalar(0.5) * (m_localAabbMax - m_localAabbMin);
            centre = btScalar(0.5) * (m_localAabbMax + m_localAabbMin);
        }
        const btScalar margin = m_collisionMargin;
        half += btVector3(margin, margin, margin);
        const btMatrix3x3 turn = place.getBasis().absolute();
        const btVector3 at = place(centre);
        const btVector3 extent = half.dot3(turn[0], turn[1], turn[2]);
        low = at - extent;
        high = at + extent;
    }
};

/// Brings the broadphase box of `object` up to date as `world.updateSingleAabb` does (the shape's
/// box grown by the contact threshold and, for a simulated body, stretched over where it is
/// headed), to the bit; inline for a body's BodyShape, through Bullet for any other shape.
/// `treeBroadphase`, when given, is the world's broadphase: a box that stays inside its tree
/// leaf is then kept without a call into Bullet (see moveBroadphaseBox).
void updateBodyBox(btCollisionWorld& world, btCollisionObject& object,
                   btDbvtBroadphase* treeBroadphase = nullptr);

}  // namespace tv::physics_detail
