#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <span>

#include <glm/glm.hpp>

#include "platform/core/layers.hpp"
#include "platform/core/subsystem.hpp"
#include "platform/physics/raycast_hit.hpp"

namespace tv {

class Collider;
class Engine;
class Rigidbody;
class WheelCollider;
namespace physics_detail {
struct WorldImpl;
}

/// The physics world of an engine, on Bullet. Stepped once per engine physics step (0.02 s of
/// game time): bodies and transform-moved colliders are brought in from their transforms, the
/// world steps, bodies write their transforms back, and then trigger entries and exits and
/// collision entries are delivered (never during the step itself).
///
/// Triggers: a trigger collider and a collider that overlaps it report once on entry and once on
/// exit, to the components of both objects, and also to the object carrying the rigid body of
/// each side when that is another object. Pairs need something that moves: a rigid body, or a
/// collider whose transform has been moved. A collider switched off while inside reports no exit.
/// Collisions: two solid colliders of which at least one is on a non-kinematic rigid body report
/// onCollisionEnter to both sides when they first touch.
class PhysicsWorld : public Subsystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Gravity, units per second², world axes.
    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& g);

    /// Switches collisions (and trigger reports) between two layers off or back on. Rays are not affected.
    void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    /// True when colliders on these layers collide.
    bool layersCollide(int layerA, int layerB) const;

    /// The closest collider along a ray within maxDistance, skipping colliders the origin lies in.
    /// `layerMask` has one bit per layer (default: all but "Ignore Raycast"). A zero direction hits nothing.
    bool raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 unsigned layerMask = layers::kDefaultRayMask, TriggerQuery triggers = TriggerQuery::Ignore);
    /// True when the ray hits anything (same rules as raycast).
    bool raycast(const glm::vec3& origin, const glm::vec3& direction,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 unsigned layerMask = layers::kDefaultRayMask, TriggerQuery triggers = TriggerQuery::Ignore);

    /// Up to `kMostBatchRays` rays (`origins[i]` along `directions[i]`, each within
    /// `maxDistance`), each answered as raycast would answer it into `hits[i]`, the world searched
    /// once for what any of them could meet: for a car's fan of sensors. Returns one bit a ray
    /// that hit (bit i for ray i); more rays than the limit are cast one by one. The solid
    /// colliders of the body `ignore` (a car's own, for sensors that look away from it) are
    /// passed through.
    unsigned raycastBatch(const glm::vec3* origins, const glm::vec3* directions, RaycastHit* hits, int count,
                          float maxDistance, unsigned layerMask = layers::kDefaultRayMask,
                          TriggerQuery triggers = TriggerQuery::Ignore, const Rigidbody* ignore = nullptr);
    /// Most rays raycastBatch answers together (and bits in its answer).
    static constexpr int kMostBatchRays = 8;
    /// raycastBatch for a caller to whom only hits on objects carrying one of `tags` matter (the
    /// hit's bodyObject, as RaycastHit gives it): when nothing the rays could meet carries one, no
    /// ray is cast and 0 comes back. A ray whose closest hit carries one of the tags is answered
    /// as raycastBatch answers it; a ray whose closest hit carries none may come back clear. An
    /// empty `tags` lets everything matter.
    unsigned raycastBatchForTags(std::span<const char* const> tags, const glm::vec3* origins,
                                 const glm::vec3* directions, RaycastHit* hits, int count, float maxDistance,
                                 unsigned layerMask = layers::kDefaultRayMask,
                                 TriggerQuery triggers = TriggerQuery::Ignore,
                                 const Rigidbody* ignore = nullptr);

    /// The first collider a sphere of `radius` meets moving from `origin` along `direction` within
    /// maxDistance, as a camera on a boom would bump into it; `hit.distance` is how far the
    /// sphere's centre got. Colliders of the body `ignore` are passed through; otherwise the
    /// rules of raycast hold. A sphere that starts touching something may report it at once.
    bool sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                    float maxDistance, unsigned layerMask = layers::kDefaultRayMask,
                    const Rigidbody* ignore = nullptr, TriggerQuery triggers = TriggerQuery::Ignore);

    /// Brings colliders and bodies in from transforms moved since the last step (rays do it themselves).
    void syncTransforms();
    /// Steps the world by `dt` seconds and delivers the step's events; the engine calls this.
    void step(float dt);

    /// Counters for tests and benchmarks.
    struct Stats {
        int bodies = 0;           ///< rigid bodies in the world
        int colliders = 0;        ///< registered colliders
        int movingColliders = 0;  ///< colliders without a body that follow their transform
        int overlaps = 0;         ///< trigger overlaps at the end of the last step
        uint64_t steps = 0;
    };
    Stats stats() const;

    void onFixedStep(Engine& engine, float dt) override;
    void onFrameBegin(Engine& engine) override;
    /// The next scene starts on a world as a fresh engine has it (see startAfresh).
    void onSceneUnloading(Engine& engine, Scene& scene) override;

    // Registration, used by the physics components.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void refreshCollider(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void addWheel(WheelCollider& wheel);
    void removeWheel(WheelCollider& wheel);

    physics_detail::WorldImpl& impl() { return *impl_; }

  private:
    /// After a scene was unloaded and before the next one registers anything: an emptied world
    /// still holds what the old scene left in Bullet (its broadphase trees and their upkeep
    /// rounds, the pair cache, proxy ids) and in our own lists and counters, and those decide
    /// the order in which contacts are found and so the rounding of every step after. A world
    /// made anew, with the settings a game made (gravity, layer pairs), gives the new scene the
    /// start a fresh engine gives it: a race plays the same whatever came before it.
    void startAfresh();

    std::unique_ptr<physics_detail::WorldImpl> impl_;
    bool afreshPending_ = false;  ///< a scene was unloaded; set until the world is made anew
    uint64_t earlierSteps_ = 0;   ///< steps of worlds made before this one, for stats()
};

}  // namespace tv
