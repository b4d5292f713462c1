#pragma once
// Telling ahead of Bullet that its pass over a body's compound and a single shape would test
// none of the compound's parts: a car running beside a barrier has its box meet the barrier's
// for many steps without a part of it coming near.
#include <btBulletDynamicsCommon.h>

namespace tv::physics_detail {

/// The compound side of a pair of a compound and a single shape, or nullptr for any other pair.
const btCollisionObject* compoundOf(const btCollisionObject& a, const btCollisionObject& b);

/// True when Bullet's compound pass over `compoundObject` (its shape a btCompoundShape) and the
/// single shape of `other` would test no part against that shape. Bullet tests a part only if
/// its box in the world meets the other shape's box there and, when the compound keeps a tree of
/// its parts' boxes, its box in that tree meets the other shape's box in the compound's frame.
/// `otherLow`..`otherHigh` (world units) holds the other shape's box in the world, or a larger
/// one. Boxes closer than a millimetre count as meeting, so that no rounding of ours can call
/// apart what Bullet would find meeting.
bool partsApart(const btCollisionObject& compoundObject, const btCollisionObject& other,
                const btVector3& otherLow, const btVector3& otherHigh);

}  // namespace tv::physics_detail
