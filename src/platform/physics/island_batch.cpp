#include "platform/physics/island_batch.hpp"

namespace tv::physics_detail {

btVector3 gyroscopicImpulse(const btRigidBody& body, btScalar dt) {
    // One Newton step of the spin's change in the body's own axes, as Bullet takes it.
    const btVector3& inverse = body.getInvInertiaDiagLocal();
    const btVector3 inertia(inverse.x() != btScalar(0) ? btScalar(1) / inverse.x() : btScalar(0),
                            inverse.y() != btScalar(0) ? btScalar(1) / inverse.y() : btScalar(0),
                            inverse.z() != btScalar(0) ? btScalar(1) / inverse.z() : btScalar(0));
    const btVector3 spin = body.getAngularVelocity();
    const btQuaternion turn = body.getWorldTransform().getRotation();
    btVector3 ownSpin = quatRotate(turn.inverse(), spin);
    btMatrix3x3 inertiaMatrix;
    inertiaMatrix.setValue(inertia.x(), 0, 0, 0, inertia.y(), 0, 0, 0, inertia.z());
    const btVector3 momentum = inertiaMatrix * ownSpin;
    const btVector3 residual = dt * ownSpin.cross(momentum);
    btMatrix3x3 spinSkew;
    ownSpin.getSkewSymmetricMatrix(&spinSkew[0], &spinSkew[1], &spinSkew[2]);
    const btVector3 momentumAgain = inertiaMatrix * ownSpin;
    btMatrix3x3 momentumSkew;
    momentumAgain.getSkewSymmetricMatrix(&momentumSkew[0], &momentumSkew[1], &momentumSkew[2]);
    const btMatrix3x3 jacobian = inertiaMatrix + (spinSkew * inertiaMatrix - momentumSkew) * dt;
    ownSpin = ownSpin - jacobian.solve33(residual);
    return quatRotate(turn, ownSpin) - spin;
}

void advanceFreeBody(btRigidBody& body, const btContactSolverInfo& info) {
    const btScalar dt = info.m_timeStep;
    // The solver body starts from the body's velocities and the pushes of its forces over the
    // step, in the solver's order of operations.
    btVector3 linear = body.getLinearVelocity();
    btVector3 angular = body.getAngularVelocity();
    const btVector3 forcePush = body.getTotalForce() * body.getInvMass() * dt;
    btVector3 torquePush = body.getTotalTorque() * body.getInvInertiaTensorWorld() * dt;
    if (body.getInvMass() != 0) {
        const int flags = body.getFlags();
        if (flags & BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT)
            torquePush -= body.computeGyroscopicForceExplicit(info.m_maxGyroscopicForce) *
                          body.getInvInertiaTensorWorld() * dt;
        if (flags & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD)
            torquePush += body.computeGyroscopicImpulseImplicit_World(dt);
        if (flags & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY)
            torquePush += gyroscopicImpulse(body, dt);
    }
    // Nothing changed them in the iterations; the solver still adds its zero changes, which
    // turns a velocity of -0 into +0.
    linear += btVector3(0, 0, 0);
    angular += btVector3(0, 0, 0);
    body.setLinearVelocity(linear + forcePush);
    body.setAngularVelocity(angular + torquePush);
    if (info.m_splitImpulse) {
        // The solver writes its copy of the placement back (unmoved: nothing pushed it apart).
        const btTransform placement = body.getWorldTransform();
        body.setWorldTransform(placement);
    }
    body.setCompanionId(-1);
}

void IslandBatch::begin(btConstraintSolver& solver, const btContactSolverInfo& info,
                        btIDebugDraw* debugDrawer, btDispatcher* dispatcher) {
    solver_ = &solver;
    info_ = &info;
    debugDrawer_ = debugDrawer;
    dispatcher_ = dispatcher;
    bodies_.resize(0);
    manifolds_.resize(0);
}

void IslandBatch::processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                int numManifolds, int islandId) {
    // Islands not split, or batches of one island: solved as they come.
    if (islandId < 0 || info_->m_minimumSolverBatchSize <= 1) {
        solve(bodies, numBodies, manifolds, numManifolds);
        return;
    }
    for (int i = 0; i < numBodies; ++i)
        bodies_.push_back(bodies[i]);
    for (int i = 0; i < numManifolds; ++i)
        manifolds_.push_back(manifolds[i]);
    if (manifolds_.size() > info_->m_minimumSolverBatchSize)
        finish();
}

void IslandBatch::finish() {
    solve(bodies_.size() ? &bodies_[0] : nullptr, bodies_.size(),
          manifolds_.size() ? &manifolds_[0] : nullptr, manifolds_.size());
    bodies_.resize(0);
    manifolds_.resize(0);
}

void IslandBatch::solve(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds) {
    if (numManifolds != 0) {
        solver_->solveGroup(bodies, numBodies, manifolds, numManifolds, nullptr, 0, *info_, debugDrawer_,
                            dispatcher_);
        return;
    }
    // Without manifolds or joints the solver moves each body on its own; a body without mass
    // that is not kinematic gets no solver body of its own and is left alone.
    for (int i = 0; i < numBodies; ++i) {
        btRigidBody* body = btRigidBody::upcast(bodies[i]);
        if (body && (body->getInvMass() != 0 || body->isKinematicObject()))
            advanceFreeBody(*body, *info_);
    }
}

}  // namespace tv::physics_detail
