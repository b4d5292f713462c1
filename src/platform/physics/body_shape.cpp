/*
 * Works out a body's broadphase box inline when its shape is a BodyShape, then hands it to the
 * tree broadphase or the general interface. Other shapes, and moving bodies with oversized boxes,
 * go through Bullet's updateSingleAabb.
 */
#include "platform/physics/body_shape.hpp"

#include "platform/physics/broadphase_box.hpp"

namespace tv::physics_detail {

void updateBodyBox(btCollisionWorld& world, btCollisionObject& object, btDbvtBroadphase* treeBroadphase) {
    const btCollisionShape& shape = *object.getCollisionShape();
    // Both tests guard the static_cast below: a shape without the mark takes Bullet's path.
    if (shape.getUserIndex() != BodyShape::kUserIndex || shape.getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
        world.updateSingleAabb(&object);
        return;
    }
    const auto& body = static_cast<const BodyShape&>(shape);
    btVector3 low, high;
    body.placedBox(object.getWorldTransform(), low, high);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    low -= threshold;
    high += threshold;
    // The box becomes the union of both placements: x spans of 0..2 now and 5..7 ahead give 0..7.
    if (world.getDispatchInfo().m_useContinuous &&
        object.getInternalType() == btCollisionObject::CO_RIGID_BODY && !object.isStaticOrKinematicObject()) {
        btVector3 aheadLow, aheadHigh;
        body.placedBox(object.getInterpolationWorldTransform(), aheadLow, aheadHigh);
        aheadLow -= threshold;
        aheadHigh += threshold;
        low.setMin(aheadLow);
        high.setMax(aheadHigh);
    }
    // A body flown off to a huge box is Bullet's to deal with (it stops simulating it).
    if (!object.isStaticObject() && !((high - low).length2() < btScalar(1e12))) {
        // The limit is on the squared diagonal, so 1e12 means a million units; the negated
        // less-than also sends a NaN box here.
        world.updateSingleAabb(&object);
        return;
    }
    if (treeBroadphase)
        moveBroadphaseBox(*treeBroadphase, *object.getBroadphaseHandle(), low, high, world.getDispatcher());
    else
        world.getBroadphase()->setAabb(object.getBroadphaseHandle(), low, high, world.getDispatcher());
}

}  // namespace tv::physics_detail
