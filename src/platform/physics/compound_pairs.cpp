#include "platform/physics/compound_pairs.hpp"

#include "platform/physics/physics_internal.hpp"

namespace tv::physics_detail {
namespace {

// Boxes closer than this (units) count as meeting.
constexpr btScalar kApartSlack = 1e-3f;

/// True when boxes a and b are apart along some axis by more than kApartSlack.
bool boxesApart(const btVector3& lowA, const btVector3& highA, const btVector3& lowB,
                const btVector3& highB) {
    for (int i = 0; i < 3; ++i)
        if (lowA[i] > highB[i] + kApartSlack || lowB[i] > highA[i] + kApartSlack)
            return true;
    return false;
}

/// The box of `shape` placed at `place`: a box shape's worked out here, as Bullet works it out,
/// without the call.
void shapeBox(const btCollisionShape& shape, const btTransform& place, btVector3& low, btVector3& high) {
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE)
        btTransformAabb(boxHalfExtents(static_cast<const btBoxShape&>(shape)), 0, place, low, high);
    else
        shape.getAabb(place, low, high);
}

}  // namespace

const btCollisionObject* compoundOf(const btCollisionObject& a, const btCollisionObject& b) {
    const bool compoundA = a.getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE;
    const bool compoundB = b.getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE;
    if (compoundA == compoundB)
        return nullptr;
    return compoundA ? &a : &b;
}

bool partsApart(const btCollisionObject& compoundObject, const btCollisionObject& other,
                const btVector3& otherLow, const btVector3& otherHigh) {
    // (Bullet hands out the list of parts only from a compound it may change.)
    auto& compound = const_cast<btCompoundShape&>(
        static_cast<const btCompoundShape&>(*compoundObject.getCollisionShape()));
    const btTransform& place = compoundObject.getWorldTransform();
    const bool tree = compound.getDynamicAabbTree() != nullptr;
    btVector3 localLow, localHigh;
    if (tree)
        shapeBox(*other.getCollisionShape(), place.inverseTimes(other.getWorldTransform()), localLow,
                 localHigh);
    const btCompoundShapeChild* parts = compound.getChildList();
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const btCompoundShapeChild& part = parts[i];
        if (tree && part.m_node &&
            boxesApart(part.m_node->volume.Mins(), part.m_node->volume.Maxs(), localLow, localHigh))
            continue;
        btVector3 low, high;
        shapeBox(*part.m_childShape, place * part.m_transform, low, high);
        if (!boxesApart(low, high, otherLow, otherHigh))
            return false;
    }
    return true;
}

}  // namespace tv::physics_detail
