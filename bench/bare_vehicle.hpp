// What a careful Bullet user writes for raycast vehicles: rays that skip the car's own body and
// every trigger volume, and a vehicle that tells its rays which body is its own before each step.
// Shared by the benchmarks' bare-Bullet baselines so that each compares against the same code.
#pragma once

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

namespace tv::bench {

/// Closest hit that skips one object and every trigger, as the engine's rays and wheels do.
struct SolidRay : btCollisionWorld::ClosestRayResultCallback {
    SolidRay(const btVector3& from, const btVector3& to, const btCollisionObject* skip)
        : ClosestRayResultCallback(from, to), self(skip) {}
    const btCollisionObject* self;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != self && object->hasContactResponse() &&
               ClosestRayResultCallback::needsCollision(proxy);
    }
};

/// Wheel rays that do not stop on the car's own body or on trigger volumes.
struct SolidWheelRays : btVehicleRaycaster {
    explicit SolidWheelRays(btCollisionWorld& w) : world(w) {}
    btCollisionWorld& world;
    const btCollisionObject* chassis = nullptr;
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        SolidRay ray(from, to, chassis);
        world.rayTest(from, to, ray);
        if (!ray.hasHit())
            return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        result.m_distFraction = ray.m_closestHitFraction;
        return const_cast<btCollisionObject*>(ray.m_collisionObject);
    }
};

/// Steps one car's wheels with its own body skipped by the rays.
struct OwnRaysVehicle : btRaycastVehicle {
    using btRaycastVehicle::btRaycastVehicle;
    SolidWheelRays* rays = nullptr;
    void updateAction(btCollisionWorld* world, btScalar step) override {
        rays->chassis = getRigidBody();
        btRaycastVehicle::updateAction(world, step);
    }
};

}  // namespace tv::bench
