#pragma once
// The solver's pass over the islands of awake bodies, with a short way for the bodies that touch
// nothing.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace tv::physics_detail {

/// What Bullet's sequential impulse solver does in a step to a body that meets nothing and is
/// held by no joint: its forces and torques of the step (the gyroscopic term its flags ask for
/// among them) added to its velocities, to the last bit as the solver adds them, without a
/// solver body set up, iterated over and written back for it. `info.m_timeStep` is the step, in
/// seconds.
void advanceFreeBody(btRigidBody& body, const btContactSolverInfo& info);

/// The gyroscopic term of a step of `dt` seconds for `body`: what Bullet's
/// computeGyroscopicImpulseImplicit_Body gives (radians per second to add to its spin), to the
/// last bit, worked out here where the compiler can inline the vector maths it calls.
btVector3 gyroscopicImpulse(const btRigidBody& body, btScalar dt);

/// The awake islands gathered for the solver as Bullet's own solver callback gathers them, in
/// batches that close once they hold more than the solver info's minimum batch size of
/// manifolds. A batch with a contact manifold goes to the solver; a batch of bodies alone (most
/// steps of a race: the cars' wheels are not contacts) is moved body by body with
/// advanceFreeBody, which gives what the solver would. For steps without joints only: the
/// world hands steps with joints to Bullet's own pass.
class IslandBatch : public btSimulationIslandManager::IslandCallback {
  public:
    /// Before the islands of a step: the solver and what it is called with.
    void begin(btConstraintSolver& solver, const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
               btDispatcher* dispatcher);
    void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                       int numManifolds, int islandId) override;
    /// After the islands: solves what is still gathered.
    void finish();

  private:
    /// One call of the solver over `bodies`, or the same done body by body without manifolds.
    void solve(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds);

    btConstraintSolver* solver_ = nullptr;
    const btContactSolverInfo* info_ = nullptr;
    btIDebugDraw* debugDrawer_ = nullptr;
    btDispatcher* dispatcher_ = nullptr;
    btAlignedObjectArray<btCollisionObject*> bodies_;  ///< gathered, kept for their room
    btAlignedObjectArray<btPersistentManifold*> manifolds_;
};

}  // namespace tv::physics_detail
