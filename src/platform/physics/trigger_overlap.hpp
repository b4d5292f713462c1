#pragma once
// Overlap tests for trigger volumes: a yes or no for two shapes, with no contact points, so that
// a trigger pair costs a few hundred instructions a step instead of a contact manifold.
#include <btBulletDynamicsCommon.h>

namespace tv::physics_detail {

/// True when the shape can be tested by `objectsOverlap`: convex shapes, and compounds of them.
bool overlapTestable(const btCollisionShape& shape);

/// Whether the shapes of two objects overlap (touching is not overlapping). For a compound side
/// the first child found inside the other shape is given, -1 for a single shape.
bool objectsOverlap(const btCollisionObject& a, const btCollisionObject& b, int& childA, int& childB);

/// Whether two convex shapes in world placements overlap; exact for boxes and spheres, through
/// Bullet's distance algorithm (edges rounded by the collision margin) for other shapes.
bool convexOverlap(const btConvexShape& a, const btTransform& placeA, const btConvexShape& b,
                   const btTransform& placeB);

}  // namespace tv::physics_detail
