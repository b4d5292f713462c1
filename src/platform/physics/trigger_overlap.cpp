#include "platform/physics/trigger_overlap.hpp"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "platform/physics/physics_internal.hpp"

namespace tv::physics_detail {
namespace {

// Keeps the edge-by-edge axes of nearly parallel boxes from rejecting on rounding noise.
constexpr btScalar kParallelSlack = 1e-6f;
/// More than kParallelSlack times the square root of 3, and float rounding, on a unit scale.
constexpr btScalar kSphereSlack = 1e-5f;

/// Separating-axis test of two boxes given by half sizes and placements: the three axes of
/// each box and the nine products of their edges.
bool boxesOverlap(const btVector3& ea, const btTransform& ta, const btVector3& eb, const btTransform& tb) {
    const btMatrix3x3& basisA = ta.getBasis();
    const btVector3 t = (tb.getOrigin() - ta.getOrigin()) * basisA;  // b's centre in a's frame
    // b's centre strictly inside a: they overlap, and no axis could say otherwise. A trigger
    // met by the traffic mostly holds the car's centre, and this spares the fifteen axes.
    if (std::fabs(t[0]) < ea[0] && std::fabs(t[1]) < ea[1] && std::fabs(t[2]) < ea[2])
        return true;
    // b's centre beyond one of a's faces by more than b's half diagonal: apart, as the axis of
    // that face would find (its reach of b never exceeds the diagonal; the factor covers the
    // slack and rounding), without the turn of b into a's frame.
    const btScalar reachB = eb.length() * (1 + kSphereSlack);
    if (std::fabs(t[0]) >= ea[0] + reachB || std::fabs(t[1]) >= ea[1] + reachB ||
        std::fabs(t[2]) >= ea[2] + reachB)
        return false;
    const btMatrix3x3 r = basisA.transposeTimes(tb.getBasis());  // b's axes in a's frame
    btScalar absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            absR[i][j] = std::fabs(r[i][j]) + kParallelSlack;
    for (int i = 0; i < 3; ++i) {
        const btScalar rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) >= ea[i] + rb)
            return false;
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) >= ra + eb[j])
            return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const btScalar rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) >= ra + rb)
                return false;
        }
    }
    return true;
}

bool sphereBoxOverlap(const btVector3& centre, btScalar radius, const btVector3& half,
                      const btTransform& box) {
    const btVector3 local = box.invXform(centre);
    btVector3 nearest;
    for (int i = 0; i < 3; ++i)
        nearest[i] = std::clamp(local[i], -half[i], half[i]);
    return (local - nearest).length2() < radius * radius;
}

bool generalOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                    const btTransform& tb) {
    btGjkEpaSolver2::sResults result;
    const btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, guess, result))
        return result.distance < a.getMargin() + b.getMargin();  // the distance is between the cores
    return result.status == btGjkEpaSolver2::sResults::Penetrating;
}

/// Hands the convex parts of an object to `visit` with their world placements and child
/// indices: the shape itself, or a compound's children until `visit` returns false.
template <class Visit>
void forEachPart(const btCollisionObject& object, Visit&& visit) {
    const btCollisionShape* shape = object.getCollisionShape();
    const btTransform& place = object.getWorldTransform();
    if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
        visit(*static_cast<const btConvexShape*>(shape), place, -1);
        return;
    }
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (!visit(*static_cast<const btConvexShape*>(compound->getChildShape(i)),
                   place * compound->getChildTransform(i), i))
            return;
}

}  // namespace

bool overlapTestable(const btCollisionShape& shape) {
    if (shape.isConvex())
        return true;
    if (shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE)
        return false;
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
        if (!compound.getChildShape(i)->isConvex())
            return false;
    return true;
}

bool convexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                   const btTransform& tb) {
    const int kindA = a.getShapeType(), kindB = b.getShapeType();
    if (kindA == BOX_SHAPE_PROXYTYPE && kindB == BOX_SHAPE_PROXYTYPE)
        return boxesOverlap(boxHalfExtents(static_cast<const btBoxShape&>(a)), ta,
                            boxHalfExtents(static_cast<const btBoxShape&>(b)), tb);
    if (kindA == SPHERE_SHAPE_PROXYTYPE && kindB == SPHERE_SHAPE_PROXYTYPE) {
        const btScalar reach = static_cast<const btSphereShape&>(a).getRadius() +
                               static_cast<const btSphereShape&>(b).getRadius();
        return (ta.getOrigin() - tb.getOrigin()).length2() < reach * reach;
    }
    if (kindA == SPHERE_SHAPE_PROXYTYPE && kindB == BOX_SHAPE_PROXYTYPE)
        return sphereBoxOverlap(ta.getOrigin(), static_cast<const btSphereShape&>(a).getRadius(),
                                boxHalfExtents(static_cast<const btBoxShape&>(b)), tb);
    if (kindA == BOX_SHAPE_PROXYTYPE && kindB == SPHERE_SHAPE_PROXYTYPE)
        return sphereBoxOverlap(tb.getOrigin(), static_cast<const btSphereShape&>(b).getRadius(),
                                boxHalfExtents(static_cast<const btBoxShape&>(a)), ta);
    return generalOverlap(a, ta, b, tb);
}

bool objectsOverlap(const btCollisionObject& a, const btCollisionObject& b, int& childA, int& childB) {
    bool found = false;
    forEachPart(a, [&](const btConvexShape& shapeA, const btTransform& placeA, int indexA) {
        forEachPart(b, [&](const btConvexShape& shapeB, const btTransform& placeB, int indexB) {
            if (!convexOverlap(shapeA, placeA, shapeB, placeB))
                return true;
            found = true;
            childA = indexA;
            childB = indexB;
            return false;
        });
        return !found;
    });
    return found;
}

}  // namespace tv::physics_detail
