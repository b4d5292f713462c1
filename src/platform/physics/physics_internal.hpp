#pragma once
// Bullet-facing parts of the physics module. Included only by the module's own .cpp files.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/handle.hpp"
#include "platform/physics/body_shape.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/triangle_grid.hpp"

namespace tv {
class Rigidbody;
class WheelCollider;
}  // namespace tv

namespace tv::physics_detail {

struct BodyProxy;
struct ColliderProxy;

/// Rays test a static mesh of up to this many triangles triangle by triangle; a larger one gets
/// a grid of its triangles for short rays.
constexpr std::size_t kFewRayTriangles = 32;

/// A box shape's half extents with its margin (metres), as getHalfExtentsWithMargin gives them,
/// read without its three virtual calls: a box's margin is its own field, never overridden.
inline btVector3 boxHalfExtents(const btBoxShape& box) {
    const btScalar margin = box.btConvexInternalShape::getMargin();
    return box.getImplicitShapeDimensions() + btVector3(margin, margin, margin);
}

/// How a Bullet object moves; decides which pairs the broadphase lets through.
enum class Motion : uint8_t {
    Static,     ///< a collider without a body that has never been moved
    Moving,     ///< a collider without a body that follows its transform
    Dynamic,    ///< a simulated rigid body (or a trigger riding on one)
    Kinematic,  ///< a kinematic rigid body (or a trigger riding on one)
};

/// The user pointer of every Bullet object the world owns.
struct ObjectInfo {
    ColliderProxy* collider = nullptr;  ///< set for objects that hold a single collider
    BodyProxy* body = nullptr;          ///< the rigid body this object is (or rides on)
    int layer = 0;
    bool trigger = false;
    /// A moving collider kept in the world's mover list, and in Bullet's world only while a
    /// simulated body is near (see MoverSet).
    bool tracked = false;
    /// The shape can be tested for overlaps by our own tests (see overlapTestable): set with
    /// the shape, and for a body with each new compound of its parts.
    bool testable = true;
    Motion motion = Motion::Static;
    /// The collider's or body's place in the order they were registered: pairs and their events
    /// are ordered by it, never by where the objects happen to lie in memory.
    uint64_t order = 0;
};

/// True when `a` was registered before `b`: the stable order of pairs and their two sides.
inline bool registeredBefore(const ObjectInfo& a, const ObjectInfo& b) {
    return a.order < b.order;
}

inline btVector3 toBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform toBt(const glm::vec3& p, const glm::quat& q) {
    return btTransform(toBt(q), toBt(p));
}

/// A registered collider: its Bullet shape and, unless it is part of a body's compound shape,
/// its own Bullet object.
///
/// What a sync reads and writes of a collider moved by its transform comes first, in the order it
/// is used, so that following a moved one touches two cache lines of it (three on the first move
/// after a step, four on a turn) rather than all of them.
struct alignas(64) ColliderProxy {
    // Line 0: what the sync asks of every moved collider, and the move's bookkeeping.
    Collider* owner = nullptr;
    ObjectInfo info;
    uint32_t seenChange = 0;
    uint32_t moverTurns = 0;      ///< the object's turn count when its rotation and scale were last looked at
    uint64_t syncedStep = ~0ull;  ///< the world's step count when it was last moved
    std::size_t moverSlot = 0;    ///< index in the world's mover list

    // Line 1: a tracked mover (info.tracked) keeps its placement here; its Bullet object is
    // placed only when something looks at it (see WorldImpl::placeMover), which few do in a step.
    glm::vec3 boxLow{0};  ///< the shape's box about moverPosition
    glm::vec3 boxHigh{0};
    glm::vec3 moverPosition{0};  ///< of the shape
    glm::vec3 centreOffset{0};   ///< the shape's offset from a top-level object's origin, turned
    glm::vec3 stepPosition{0};   ///< where it stood at the last step, for its speed if it joins Bullet
    bool placed = true;          ///< the Bullet object stands where moverPosition says
    bool basisStale = false;     ///< ... and is turned as moverRotation says
    bool inBullet = false;       ///< a tracked mover now in Bullet's world (in the engaged list)

    // Line 2: what a turn changes.
    glm::quat moverRotation{1, 0, 0, 0};
    /// How it was turned at the last step, while turnedStep says it has turned since; otherwise
    /// it stands as it stood then.
    glm::quat stepRotation{1, 0, 0, 0};
    glm::vec3 moverScale{1};      ///< the object's scale the offsets above were worked out for
    uint64_t turnedStep = ~0ull;  ///< the world's step count at its last turn
    uint64_t wantedStep = 0;      ///< the world's step count when a simulated body was last near it

    std::unique_ptr<btCollisionShape> shape;
    // Triangle data kept alive for a mesh shape.
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<TriangleGrid> meshGrid;  ///< for short rays; large static meshes only
    std::unique_ptr<btRigidBody> object;     ///< own object; null while a compound child
    BodyProxy* body = nullptr;
    int childIndex = -1;         ///< in the body's compound, -1 otherwise
    glm::vec3 localPosition{0};  ///< shape frame relative to the body's object
    glm::quat localRotation{1, 0, 0, 0};
    std::size_t slot = 0;  ///< index in the world's collider list
    uint64_t order = 0;    ///< when it was registered (see ObjectInfo::order)
};

class WheelRays;
class WheelRig;

/// A registered rigid body: a compound of its solid colliders, the triggers riding on it and, once
/// it has wheels, their rig.
struct BodyProxy {
    Rigidbody* owner = nullptr;
    ObjectInfo info;
    std::unique_ptr<BodyShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> solids;
    std::vector<ColliderProxy*> triggers;
    std::vector<WheelCollider*> wheels;
    std::unique_ptr<WheelRays> wheelRays;
    std::unique_ptr<WheelRig> rig;
    std::vector<float> wheelSpin;  ///< accumulated spin per wheel, degrees
    bool rigDirty = false;
    glm::vec3 com{0};              ///< centre of mass in the object's own axes
    glm::vec3 preStepVelocity{0};  ///< for collision reports: the speed before the step's impact
    uint32_t seenChange = 0;
    std::size_t slot = 0;
    uint64_t order = 0;  ///< when it was registered (see ObjectInfo::order)
};

}  // namespace tv::physics_detail
