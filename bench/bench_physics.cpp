// A level-sized world stepped through the engine, and the same bodies in bare Bullet, in one run.
//
// The level: the player's car driven through its VehicleController, ten wheel-driven cars, 200
// traffic cars moved by writing their transforms with three sensor rays every 0.3 s, and 50
// trigger volumes across the traffic lanes. Bare versions build the same objects straight on
// Bullet and do the same work by hand (kinematic objects, ray tests, trigger overlaps):
// - matched: the way a careful Bullet user would, with the strategies the engine uses, on
//   Bullet's own structures. The traffic is kept out of the dynamics world, in a Bullet tree
//   (btDbvt) of its own refitted as Bullet's broadphase refits movers (boxes stretched ahead),
//   and each traffic car joins the world only while a car is near enough to touch it; sensor
//   rays, wheel rays and the trigger zones query that tree (zones against it tree to tree).
//   Wheel rays are tested against the few objects gathered once per car and step, boxes are hit
//   exactly instead of through Bullet's convex cast, and trigger pairs are answered yes or no
//   (the same overlap test) instead of through contact manifolds. The wheels are Bullet's own
//   raycast vehicles: the best Bullet offers for them. Its ratio is the engine layer's cost
//   against the best Bullet allows.
// - matched with the traffic in the world: as above, but the traffic cars are kinematic bodies in
//   Bullet's broadphase all the time (the earlier baseline), for comparison.
// - naive: Bullet's defaults (rayTest for every ray, a manifold scan for the triggers).
// Printed at the end: the engine's cost over each, and simulated seconds per real second of the
// engine version.
#include <benchmark/benchmark.h>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "bare_vehicle.hpp"
#include "bench_summary.hpp"
#include "content/car_models.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/trigger_overlap.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/physics/wheel_rig.hpp"
#include "platform/vehicle/car_template.hpp"
#include "platform/vehicle/driving_input.hpp"

namespace {

constexpr float kStep = 0.02f;
constexpr int kTraffic = 200;
constexpr int kWheelCars = 10;
constexpr int kTriggers = 50;
constexpr float kLaneLength = 2000;
constexpr int kSensorFrames = 15;  // 0.3 s

float laneX(int i) {
    return -14.0f + 4.0f * static_cast<float>(i % 8);
}
float laneSpeed(int i) {
    return 6.0f + static_cast<float>(i % 5) * 2.0f;
}
// Wheel-driven cars pull only below this speed (units per second), so that they keep circling on
// the ground for the whole run instead of speeding up until they slide off the world and fall.
constexpr float kCruise = 12.0f;
float cruiseTorque(float speed, float torque) {
    return speed < kCruise ? torque : 0.0f;
}

float startZ(int i) {
    return std::fmod(static_cast<float>(i) * 37.0f, kLaneLength);
}

// ---- the engine version ------------------------------------------------------------------------

/// A traffic car the way the game moves one: along its lane by its transform, sensors every 0.3 s.
class BenchTraffic : public tv::Behaviour<BenchTraffic> {
  public:
    static constexpr const char* kTypeName = "BenchTraffic";
    int index = 0;
    bool braked = false;
    void update() override {
        tv::Transform& t = transform();
        glm::vec3 p = t.position();
        p.z += braked ? 0.0f : laneSpeed(index) * time().deltaTime;
        if (p.z > kLaneLength)
            p.z -= kLaneLength;
        t.setPosition(p);
        if ((time().frameCount + static_cast<uint64_t>(index)) % kSensorFrames == 0)
            sense();
    }
    void sense() {
        tv::PhysicsWorld& world = *engine().findSubsystem<tv::PhysicsWorld>();
        const glm::vec3 origin = transform().position();
        const glm::vec3 f = transform().forward();
        bool hit = false;
        for (const glm::vec3& d : {f, f + glm::vec3(0.15f, 0, 0), f - glm::vec3(0.15f, 0, 0)})
            if (world.raycast(origin, d, 6.0f)) {
                hit = true;
                break;
            }
        braked = hit && (index % 3 == 0);  // some stop, as traffic behind a slow car does
    }
};

/// A wheel-driven computer car: torque and a gentle steer set on its wheels each physics step.
class BenchWheelDriver : public tv::Behaviour<BenchWheelDriver> {
  public:
    static constexpr const char* kTypeName = "BenchWheelDriver";
    std::vector<tv::WheelCollider*> wheels;
    tv::Rigidbody* body = nullptr;
    void start() override {
        gameObject().getComponentsInChildren(wheels);
        body = getComponent<tv::Rigidbody>();
    }
    void fixedUpdate() override {
        const float torque = cruiseTorque(glm::length(body->velocity()), 600.0f);
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            wheels[i]->motorTorque = i >= 2 ? torque : 0.0f;
            wheels[i]->steerAngle = i < 2 ? 8.0f : 0.0f;
        }
    }
};

void buildLevel(tv::Scene& scene) {
    tv::GameObject& ground = scene.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, kLaneLength * 0.5f});
    ground.addComponent<tv::BoxCollider>(glm::vec3(800, 1, kLaneLength + 400));
    for (int i = 0; i < kTriggers; ++i) {
        tv::GameObject& zone = scene.createObject("Zone" + std::to_string(i));
        zone.transform().setPosition({0, 1, 20.0f + 40.0f * static_cast<float>(i)});
        zone.addComponent<tv::BoxCollider>(glm::vec3(34, 3, 2), glm::vec3(0), true);
    }
    for (int i = 0; i < kTraffic; ++i) {
        tv::GameObject& car = scene.createObject("Traffic" + std::to_string(i));
        car.setTag("Traffic");
        car.transform().setPosition({laneX(i), 0.8f, startZ(i)});
        car.addComponent<tv::BoxCollider>(glm::vec3(1.8f, 1.5f, 4.2f));
        car.addComponent<BenchTraffic>().index = i;
    }
    const tv::CarSpec& model = *tv::findCarModel("Sedan");
    tv::GameObject* player = scene.instantiate(tv::carPrefab(model), {80, 0.6f, 100}, {1, 0, 0, 0});
    player->setName("Player");
    for (int i = 0; i < kWheelCars; ++i) {
        tv::GameObject* car = scene.instantiate(
            tv::carPrefab(model), {-150.0f + 25.0f * static_cast<float>(i), 0.6f, 300}, {1, 0, 0, 0});
        car->getComponent<tv::VehicleController>()->setEnabled(false);
        car->addComponent<BenchWheelDriver>();
    }
}

struct EngineLevel {
    tv::Engine engine;
    EngineLevel() {
        engine.addSubsystem(std::make_unique<tv::PhysicsWorld>());
        engine.addSubsystem(std::make_unique<tv::DrivingInput>(nullptr))
            .hold(0.7f, 0, 0.4f);  // the player circles
        engine.loadSceneNow("Level", buildLevel);
        for (int i = 0; i < 100; ++i)
            engine.runFrame(kStep);
    }
    void step() { engine.runFrame(kStep); }
    /// Mean speed of the wheel-driven cars, units per second: proof that they drive.
    double carSpeed() {
        double sum = 0;
        int count = 0;
        for (tv::Rigidbody* body : engine.scene().findObjectsOfType<tv::Rigidbody>()) {
            sum += glm::length(body->velocity());
            ++count;
        }
        return count > 0 ? sum / count : 0.0;
    }
};

// ---- the same in bare Bullet -------------------------------------------------------------------

using tv::bench::SolidRay;
using WheelRays = tv::bench::SolidWheelRays;
using BareVehicle = tv::bench::OwnRaysVehicle;

// ---- the careful user's helpers -----------------------------------------------------------------

struct ClosestRay {
    const btCollisionObject* object = nullptr;
    btScalar fraction = 1;
    btVector3 normal{0, 1, 0};
};

/// Where a ray from `from` to `to` enters a box in its own frame, as a fraction, or -1.
btScalar boxEntry(const btCollisionObject& object, const btBoxShape& box, const btVector3& from,
                  const btVector3& to, btVector3& normal) {
    const btTransform& frame = object.getWorldTransform();
    const btVector3 a = frame.invXform(from), d = frame.invXform(to) - a;
    const btVector3 half = box.getHalfExtentsWithMargin();
    btScalar enter = 0, leave = 1;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (std::fabs(a[i]) > half[i])
                return -1;
            continue;
        }
        btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
        if (t0 > t1)
            std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        leave = std::min(leave, t1);
        if (enter > leave)
            return -1;
    }
    if (axis < 0)
        return -1;  // starts inside
    btVector3 n(0, 0, 0);
    n[axis] = d[axis] > 0 ? -1 : 1;
    normal = frame.getBasis() * n;
    return enter;
}

/// The closest solid hit along a ray among candidate objects: boxes exactly, others through Bullet.
struct ClosestSolid {
    btVector3 from, to;
    const btCollisionObject* self;
    ClosestRay hit() const { return best; }
    void test(const btCollisionObject* object) {
        if (object == self || !object->hasContactResponse())
            return;
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            btVector3 normal;
            const btScalar f = boxEntry(*object, *static_cast<const btBoxShape*>(shape), from, to, normal);
            if (f >= 0 && f < best.fraction)
                best = {object, f, normal};
            return;
        }
        btCollisionWorld::ClosestRayResultCallback single(from, to);
        single.m_closestHitFraction = best.fraction;
        btTransform a, b;
        a.setIdentity();
        a.setOrigin(from);
        b.setIdentity();
        b.setOrigin(to);
        btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(object), shape,
                                        object->getWorldTransform(), single);
        if (single.hasHit() && single.m_closestHitFraction < best.fraction)
            best = {object, single.m_closestHitFraction, single.m_hitNormalWorld};
    }
    ClosestRay best;
};

/// Bullet's broadphase ray walk handing each box it crosses to ClosestSolid.
struct BroadphaseRay : btBroadphaseRayCallback {
    explicit BroadphaseRay(ClosestSolid& s) : solid(s) {
        const btVector3 d = (s.to - s.from).normalized();
        for (int i = 0; i < 3; ++i)
            m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d[i];
        m_signs[0] = m_rayDirectionInverse[0] < 0;
        m_signs[1] = m_rayDirectionInverse[1] < 0;
        m_signs[2] = m_rayDirectionInverse[2] < 0;
        m_lambda_max = d.dot(s.to - s.from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        solid.test(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    ClosestSolid& solid;
};

/// Collects the broadphase leaves inside a box.
struct LeafCollector : btDbvt::ICollide {
    std::vector<const btCollisionObject*>* out = nullptr;
    void Process(const btDbvtNode* leaf) override {
        out->push_back(static_cast<const btCollisionObject*>(
            static_cast<const btBroadphaseProxy*>(leaf->data)->m_clientObject));
    }
};

/// Wheel rays against the leaves near the car, gathered once before each vehicle update.
struct GatheredWheelRays : btVehicleRaycaster {
    explicit GatheredWheelRays(btDbvtBroadphase& b) : broadphase(b) { nearby.reserve(16); }
    btDbvtBroadphase& broadphase;
    const btDbvt* traffic = nullptr;  ///< the traffic kept out of the world, when it is
    const btCollisionObject* chassis = nullptr;
    std::vector<const btCollisionObject*> nearby;
    void gather(const btRaycastVehicle& vehicle) {
        const btTransform& frame = vehicle.getChassisWorldTransform();
        btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), high = -low;
        for (int i = 0; i < vehicle.getNumWheels(); ++i) {
            const btWheelInfo& w = vehicle.getWheelInfo(i);
            const btVector3 mount = frame(w.m_chassisConnectionPointCS);
            const btVector3 end = mount + frame.getBasis() * w.m_wheelDirectionCS *
                                              (w.getSuspensionRestLength() + w.m_wheelsRadius);
            low.setMin(mount);
            low.setMin(end);
            high.setMax(mount);
            high.setMax(end);
        }
        gatherIn(low, high);
    }
    void gather(const tv::physics_detail::WheelRig& rig, const btTransform& frame) {
        btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), high = -low;
        const btVector3 down = frame.getBasis() * btVector3(0, -1, 0);
        for (const tv::physics_detail::RigWheel& w : rig.wheels) {
            const btVector3 mount = frame(w.mount);
            const btVector3 end = mount + down * (w.restLength + w.radius);
            low.setMin(mount);
            low.setMin(end);
            high.setMax(mount);
            high.setMax(end);
        }
        gatherIn(low, high);
    }
    void gatherIn(const btVector3& low, const btVector3& high) {
        const btVector3 slack(0.01f, 0.01f, 0.01f);
        const btDbvtVolume box = btDbvtVolume::FromMM(low - slack, high + slack);
        nearby.clear();
        LeafCollector collect;
        collect.out = &nearby;
        for (btDbvt& tree : broadphase.m_sets)
            tree.collideTV(tree.m_root, box, collect);
        if (traffic)
            traffic->collideTV(traffic->m_root, box, collect);
    }
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        ClosestSolid solid{from, to, chassis, {}};
        for (const btCollisionObject* object : nearby)
            solid.test(object);
        if (!solid.best.object)
            return nullptr;
        result.m_hitPointInWorld = from.lerp(to, solid.best.fraction);
        result.m_hitNormalInWorld = solid.best.normal.normalized();
        result.m_distFraction = solid.best.fraction;
        return const_cast<btCollisionObject*>(solid.best.object);
    }
};

/// The engine's wheel rig on a bare car: its rays against the objects gathered for the car.
struct RigRays : tv::physics_detail::WheelProbe {
    explicit RigRays(GatheredWheelRays& r) : rays(r) {}
    GatheredWheelRays& rays;
    bool cast(const btVector3& from, const btVector3& to, tv::physics_detail::WheelGround& ground) override {
        ClosestSolid solid{from, to, rays.chassis, {}};
        for (const btCollisionObject* object : rays.nearby)
            solid.test(object);
        if (!solid.best.object)
            return false;
        ground.fraction = solid.best.fraction;
        ground.normal = solid.best.normal.normalized();
        return true;
    }
};

/// A vehicle whose wheel rays gather their leaves first.
struct GatheringVehicle : btRaycastVehicle {
    using btRaycastVehicle::btRaycastVehicle;
    GatheredWheelRays* rays = nullptr;
    void updateAction(btCollisionWorld* world, btScalar step) override {
        rays->chassis = getRigidBody();
        rays->gather(*this);
        btRaycastVehicle::updateAction(world, step);
    }
};

/// Trigger pairs answered in the near callback: a yes or no, no manifold.
struct TriggerPairs {
    std::vector<std::pair<const void*, const void*>> now, before;
    static TriggerPairs* current;
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info) {
        const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (a->hasContactResponse() && b->hasContactResponse()) {
            btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
            return;
        }
        if (!TestAabbAgainstAabb2(pair.m_pProxy0->m_aabbMin, pair.m_pProxy0->m_aabbMax,
                                  pair.m_pProxy1->m_aabbMin, pair.m_pProxy1->m_aabbMax))
            return;
        int childA = -1, childB = -1;
        if (tv::physics_detail::objectsOverlap(*a, *b, childA, childB))
            current->now.push_back(a < b ? std::make_pair<const void*, const void*>(a, b)
                                         : std::make_pair<const void*, const void*>(b, a));
    }
};
TriggerPairs* TriggerPairs::current = nullptr;

/// The careful user's traffic: kinematic boxes kept out of the dynamics world in a Bullet tree of
/// their own, refitted as Bullet's broadphase refits a mover, and each put into the world only
/// while a car's box (stretched by its step's travel and a margin) reaches it.
struct TrafficTree {
    static constexpr btScalar kPrediction = 2.0f;  // the broadphase setting, in half sizes
    static constexpr btScalar kReach = 1.0f;       // the engine's reach
    static constexpr uint64_t kLinger = 25;        // steps, as the engine
    btDbvt tree;
    std::vector<btDbvtNode*> leaves;
    std::vector<uint64_t> wanted;
    std::vector<bool> inWorld;

    static btDbvtVolume boxOf(const btCollisionObject& object) {
        btVector3 low, high;
        object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
        return btDbvtVolume::FromMM(low, high);
    }
    void add(btCollisionObject& object) {
        leaves.push_back(tree.insert(boxOf(object), &object));
        wanted.push_back(0);
        inWorld.push_back(false);
    }
    /// Refits a moved car's leaf only once it leaves the box stretched ahead of it.
    void moved(std::size_t i, const btCollisionObject& object) {
        btDbvtVolume box = boxOf(object);
        btDbvtNode* leaf = leaves[i];
        if (!Intersect(leaf->volume, box)) {
            tree.update(leaf, box);
            return;
        }
        btVector3 ahead = box.Lengths() * btScalar(0.5) * kPrediction;
        const btVector3 delta = box.Mins() - leaf->volume.Mins();
        for (int a = 0; a < 3; ++a)
            if (delta[a] < 0)
                ahead[a] = -ahead[a];
        tree.update(leaf, box, ahead, btScalar(0.05));
    }
    struct Found : btDbvt::ICollide {
        std::vector<const btCollisionObject*>* out = nullptr;
        void Process(const btDbvtNode* leaf) override {
            out->push_back(static_cast<const btCollisionObject*>(leaf->data));
        }
    };
    void query(const btDbvtVolume& box, std::vector<const btCollisionObject*>& out) const {
        Found found;
        found.out = &out;
        tree.collideTV(tree.m_root, box, found);
    }
};

/// How a bare version does the work: see the top of the file.
enum class Bare {
    Naive,
    TrafficInWorld,  ///< careful, with the traffic in the broadphase and Bullet's raycast vehicles
    TrafficApart,    ///< careful, with the traffic in a tree of its own and Bullet's raycast vehicles
    Matched,         ///< careful, the traffic apart and the engine's wheel rig on the cars
};

struct BareLevel {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape groundShape{btVector3(400, 0.5f, kLaneLength * 0.5f + 200)};
    btBoxShape zoneShape{btVector3(17, 1.5f, 1)};
    btBoxShape trafficShape{btVector3(0.9f, 0.75f, 2.1f)};
    btBoxShape bodyShape{btVector3(0.9f, 0.375f, 2.1f)};
    btBoxShape cabinShape{btVector3(0.75f, 0.275f, 1.0f)};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btCollisionObject>> zones;
    std::vector<std::unique_ptr<btRigidBody>> traffic;
    std::vector<std::unique_ptr<btCompoundShape>> compounds;
    std::vector<std::unique_ptr<btRigidBody>> cars;
    std::unique_ptr<WheelRays> raycaster;
    std::unique_ptr<GatheredWheelRays> gathered;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    TriggerPairs triggerPairs;
    bool careful;
    bool apart;   ///< the traffic kept in a tree of its own
    bool rigged;  ///< the cars on the engine's wheel rig, not Bullet's vehicle
    std::vector<tv::physics_detail::WheelRig> rigs;
    std::unique_ptr<RigRays> rigRays;
    TrafficTree trafficTree;
    std::vector<const btCollisionObject*> found;
    std::vector<std::size_t> engaged;
    std::vector<bool> braked;
    std::set<std::pair<const void*, const void*>> overlaps, now;
    uint64_t frame = 0;

    explicit BareLevel(Bare how)
        : careful(how != Bare::Naive),
          apart(how == Bare::TrafficApart || how == Bare::Matched),
          rigged(how == Bare::Matched) {
        if (careful) {
            TriggerPairs::current = &triggerPairs;
            dispatcher.setNearCallback(&TriggerPairs::nearCallback);
        }
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        broadphase.setVelocityPrediction(2.0f);  // the engine's broadphase setting
        auto ground = std::make_unique<btCollisionObject>();
        ground->setCollisionShape(&groundShape);
        ground->getWorldTransform().setOrigin(btVector3(0, -0.5f, kLaneLength * 0.5f));
        world.addCollisionObject(ground.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        statics.push_back(std::move(ground));
        for (int i = 0; i < kTriggers; ++i) {
            auto zone = std::make_unique<btCollisionObject>();
            zone->setCollisionShape(&zoneShape);
            zone->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                    btCollisionObject::CF_STATIC_OBJECT);
            zone->getWorldTransform().setOrigin(btVector3(0, 1, 20.0f + 40.0f * static_cast<float>(i)));
            // Like the engine's triggers: they meet things that move, never the ground.
            world.addCollisionObject(zone.get(), btBroadphaseProxy::SensorTrigger,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            zones.push_back(std::move(zone));
        }
        for (int i = 0; i < kTraffic; ++i) {
            btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, &trafficShape);
            auto car = std::make_unique<btRigidBody>(ci);
            car->setCollisionFlags(car->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            car->setActivationState(DISABLE_DEACTIVATION);
            car->getWorldTransform().setOrigin(btVector3(laneX(i), 0.8f, startZ(i)));
            car->setInterpolationWorldTransform(car->getWorldTransform());
            car->setUserIndex(i);
            if (apart)
                trafficTree.add(*car);
            else  // Kinematic traffic meets bodies and triggers, not the ground or other traffic.
                world.addRigidBody(car.get(), btBroadphaseProxy::KinematicFilter,
                                   btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::SensorTrigger);
            traffic.push_back(std::move(car));
        }
        braked.assign(kTraffic, false);
        raycaster = std::make_unique<WheelRays>(world);
        gathered = std::make_unique<GatheredWheelRays>(broadphase);
        if (apart)
            gathered->traffic = &trafficTree.tree;
        if (rigged) {
            rigRays = std::make_unique<RigRays>(*gathered);
            // The rigs push before gravity and the solver, as the engine's do.
            world.setInternalTickCallback(&BareLevel::stepRigs, this, true);
        }
        for (int i = 0; i < kWheelCars + 1; ++i)
            addCar(i == 0 ? btVector3(80, 0.6f, 100)
                          : btVector3(-150.0f + 25.0f * static_cast<float>(i - 1), 0.6f, 300));
        for (int i = 0; i < 100; ++i)
            step();
        // What a level loader on bare Bullet would do once the level has settled (the engine
        // keeps its tree of resting objects tidy by itself).
        broadphase.optimize();
    }

    void addCar(const btVector3& at) {
        auto compound = std::make_unique<btCompoundShape>();
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.375f, -0.1f)),
                                &bodyShape);
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.975f, -0.3f)),
                                &cabinShape);
        btVector3 inertia;
        compound->calculateLocalInertia(1350, inertia);
        btRigidBody::btRigidBodyConstructionInfo ci(1350, nullptr, compound.get(), inertia);
        auto body = std::make_unique<btRigidBody>(ci);
        body->getWorldTransform().setOrigin(at + btVector3(0, 0.05f, 0.1f));
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get());
        if (rigged) {
            // The same wheels as Bullet's vehicles below, on the engine's rig.
            tv::physics_detail::WheelRig rig;
            for (int w = 0; w < 4; ++w) {
                tv::physics_detail::RigWheel wheel;
                wheel.mount = btVector3((w % 2 ? 0.78f : -0.78f), 0.13f, (w < 2 ? 1.2f : -1.4f));
                wheel.restLength = 0.18f;
                wheel.travel = 5.0f;  // Bullet's default travel, 500 cm
                wheel.radius = 0.34f;
                wheel.stiffness = 30;
                wheel.damping = 3.2f;
                wheel.grip = 1.2f;
                wheel.rollInfluence = 0.1f;  // Bullet's default
                rig.wheels.push_back(wheel);
            }
            rig.reset();
            rigs.push_back(std::move(rig));
            compounds.push_back(std::move(compound));
            cars.push_back(std::move(body));
            return;
        }
        btRaycastVehicle::btVehicleTuning tuning;
        std::unique_ptr<btRaycastVehicle> vehicle;
        if (careful) {
            auto v = std::make_unique<GatheringVehicle>(tuning, body.get(), gathered.get());
            v->rays = gathered.get();
            vehicle = std::move(v);
        } else {
            auto v = std::make_unique<BareVehicle>(tuning, body.get(), raycaster.get());
            v->rays = raycaster.get();
            vehicle = std::move(v);
        }
        vehicle->setCoordinateSystem(0, 1, 2);
        for (int w = 0; w < 4; ++w) {
            const btVector3 mount((w % 2 ? 0.78f : -0.78f), 0.13f, (w < 2 ? 1.2f : -1.4f));
            btWheelInfo& info = vehicle->addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.18f,
                                                  0.34f, tuning, w < 2);
            info.m_suspensionStiffness = 30;
            info.m_wheelsDampingCompression = info.m_wheelsDampingRelaxation = 3.2f;
            info.m_frictionSlip = 1.2f;
            info.m_maxSuspensionForce = 1e9f;
        }
        world.addAction(vehicle.get());
        compounds.push_back(std::move(compound));
        cars.push_back(std::move(body));
        vehicles.push_back(std::move(vehicle));
    }

    void moveTraffic() {
        for (int i = 0; i < kTraffic; ++i) {
            const auto k = static_cast<std::size_t>(i);
            btRigidBody& car = *traffic[k];
            btTransform& t = car.getWorldTransform();
            // Out of the world, Bullet does not note where it stood at the last step: the speed
            // it takes when it joins comes from here.
            if (apart && !trafficTree.inWorld[k])
                car.setInterpolationWorldTransform(t);
            btVector3 p = t.getOrigin();
            p.setZ(p.z() + (braked[k] ? 0.0f : laneSpeed(i) * kStep));
            if (p.z() > kLaneLength)
                p.setZ(p.z() - kLaneLength);
            t.setOrigin(p);
            if (apart)
                trafficTree.moved(k, car);
            if ((frame + static_cast<uint64_t>(i)) % kSensorFrames == 0)
                sense(i, p);
        }
    }

    /// Traffic within reach of a car joins the world; traffic no car came near for a while leaves it.
    void engageTraffic() {
        for (const auto& body : cars) {
            const btBroadphaseProxy* handle = body->getBroadphaseHandle();
            const btScalar reach = TrafficTree::kReach + body->getLinearVelocity().length() * kStep;
            const btVector3 margin(reach, reach, reach);
            found.clear();
            trafficTree.query(btDbvtVolume::FromMM(handle->m_aabbMin - margin, handle->m_aabbMax + margin),
                              found);
            for (const btCollisionObject* object : found) {
                const auto k = static_cast<std::size_t>(object->getUserIndex());
                trafficTree.wanted[k] = frame;
                if (trafficTree.inWorld[k])
                    continue;
                // It meets the cars; the trigger zones meet it through the tree.
                world.addRigidBody(traffic[k].get(), btBroadphaseProxy::KinematicFilter,
                                   btBroadphaseProxy::DefaultFilter);
                trafficTree.inWorld[k] = true;
                engaged.push_back(k);
            }
        }
        for (std::size_t e = 0; e < engaged.size();) {
            const std::size_t k = engaged[e];
            if (frame - trafficTree.wanted[k] <= TrafficTree::kLinger) {
                ++e;
                continue;
            }
            world.removeRigidBody(traffic[k].get());
            trafficTree.inWorld[k] = false;
            engaged[e] = engaged.back();
            engaged.pop_back();
        }
    }

    /// Traffic in the trigger zones: the traffic's tree asked for each zone's box, then the overlap test.
    void trafficInZones() {
        for (const auto& zone : zones) {
            found.clear();
            trafficTree.query(TrafficTree::boxOf(*zone), found);
            for (const btCollisionObject* car : found) {
                int childA = -1, childB = -1;
                const btCollisionObject* z = zone.get();
                if (tv::physics_detail::objectsOverlap(*z, *car, childA, childB))
                    triggerPairs.now.push_back(z < car ? std::make_pair<const void*, const void*>(z, car)
                                                       : std::make_pair<const void*, const void*>(car, z));
            }
        }
    }

    void sense(int i, const btVector3& origin) {
        bool hit = false;
        for (const btVector3& d : {btVector3(0, 0, 1), btVector3(0.15f, 0, 1), btVector3(-0.15f, 0, 1)}) {
            const btVector3 to = origin + d.normalized() * 6.0f;
            if (careful) {
                ClosestSolid solid{origin, to, traffic[static_cast<std::size_t>(i)].get(), {}};
                BroadphaseRay walk(solid);
                broadphase.rayTest(origin, to, walk);
                if (apart) {
                    btVector3 low = origin, high = origin;
                    low.setMin(to);
                    high.setMax(to);
                    found.clear();
                    trafficTree.query(btDbvtVolume::FromMM(low, high), found);
                    for (const btCollisionObject* object : found)
                        solid.test(object);
                }
                if (solid.best.object) {
                    hit = true;
                    break;
                }
                continue;
            }
            // The car's own box would be the first hit: skip it as the engine does, and triggers too.
            SolidRay ray(origin, to, traffic[static_cast<std::size_t>(i)].get());
            world.rayTest(origin, to, ray);
            if (ray.hasHit()) {
                hit = true;
                break;
            }
        }
        braked[static_cast<std::size_t>(i)] = hit && (i % 3 == 0);
    }

    static void stepRigs(btDynamicsWorld* dynamics, btScalar dt) {
        auto& level = *static_cast<BareLevel*>(dynamics->getWorldUserInfo());
        for (std::size_t c = 0; c < level.rigs.size(); ++c) {
            btRigidBody& body = *level.cars[c];
            level.gathered->chassis = &body;
            level.gathered->gather(level.rigs[c], body.getCenterOfMassTransform());
            level.rigs[c].step(body, dt, *level.rigRays);
        }
    }

    /// The player's torque is shared by two driven wheels; the others get 600 on each.
    float pull(std::size_t car) const {
        const float torque = car == 0 ? 2600.0f / 2 : 600.0f;
        return cruiseTorque(cars[car]->getLinearVelocity().length(), torque) / 0.34f;
    }

    void drive() {
        for (std::size_t c = 0; c < rigs.size(); ++c) {
            for (std::size_t w = 0; w < 4; ++w) {
                tv::physics_detail::RigWheel& wheel = rigs[c].wheels[w];
                wheel.engineForce = w >= 2 ? pull(c) : 0.0f;
                wheel.steering = w < 2 ? (c == 0 ? 0.25f : 0.14f) : 0.0f;
            }
        }
        for (std::size_t c = 0; c < vehicles.size(); ++c) {
            btRaycastVehicle& v = *vehicles[c];
            for (int w = 0; w < 4; ++w) {
                v.applyEngineForce(w >= 2 ? pull(c) : 0.0f, w);
                v.setSteeringValue(w < 2 ? (c == 0 ? 0.25f : 0.14f) : 0.0f, w);
            }
        }
    }

    void compareTriggerPairs() {
        auto& now = triggerPairs.now;
        auto& before = triggerPairs.before;
        std::sort(now.begin(), now.end());
        now.erase(std::unique(now.begin(), now.end()), now.end());
        int events = 0;
        std::size_t i = 0, j = 0;
        while (i < now.size() || j < before.size()) {
            if (j == before.size() || (i < now.size() && now[i] < before[j])) {
                ++events;
                ++i;
            } else if (i == now.size() || before[j] < now[i]) {
                ++events;
                ++j;
            } else {
                ++i;
                ++j;
            }
        }
        benchmark::DoNotOptimize(events);
        before.swap(now);
        now.clear();
    }

    void scanTriggers() {
        if (careful) {
            compareTriggerPairs();
            return;
        }
        now.clear();
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            const bool trigger =
                !manifold->getBody0()->hasContactResponse() || !manifold->getBody1()->hasContactResponse();
            if (!trigger || manifold->getNumContacts() == 0)
                continue;
            for (int p = 0; p < manifold->getNumContacts(); ++p)
                if (manifold->getContactPoint(p).getDistance() < 0) {
                    now.insert({manifold->getBody0(), manifold->getBody1()});
                    break;
                }
        }
        int events = 0;
        for (const auto& pair : now)
            events += overlaps.count(pair) == 0;
        for (const auto& pair : overlaps)
            events += now.count(pair) == 0;
        benchmark::DoNotOptimize(events);
        overlaps.swap(now);
    }

    double carSpeed() const {
        double sum = 0;
        for (const auto& body : cars)
            sum += body->getLinearVelocity().length();
        return cars.empty() ? 0.0 : sum / static_cast<double>(cars.size());
    }

    void step() {
        ++frame;
        moveTraffic();
        drive();
        TriggerPairs::current = &triggerPairs;
        if (apart) {
            engageTraffic();
            trafficInZones();
        }
        world.stepSimulation(kStep, 0, kStep);
        scanTriggers();
    }

    ~BareLevel() {
        for (auto& v : vehicles)
            world.removeAction(v.get());
        for (auto& c : cars)
            world.removeRigidBody(c.get());
        for (auto& t : traffic)
            if (t->getBroadphaseHandle())
                world.removeRigidBody(t.get());
        for (auto& z : zones)
            world.removeCollisionObject(z.get());
        for (auto& s : statics)
            world.removeCollisionObject(s.get());
    }
};

struct MatchedLevel : BareLevel {
    MatchedLevel() : BareLevel(Bare::Matched) {}
};
struct MatchedBulletVehiclesLevel : BareLevel {
    MatchedBulletVehiclesLevel() : BareLevel(Bare::TrafficApart) {}
};
struct MatchedInWorldLevel : BareLevel {
    MatchedInWorldLevel() : BareLevel(Bare::TrafficInWorld) {}
};
struct NaiveLevel : BareLevel {
    NaiveLevel() : BareLevel(Bare::Naive) {}
};

template <class Level>
void stepLevel(benchmark::State& state) {
    Level level;
    for (auto _ : state)
        level.step();
    state.counters["car_speed"] = level.carSpeed();
    state.counters["sim_s_per_s"] =
        benchmark::Counter(kStep * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
void BM_LevelThroughEngine(benchmark::State& state) {
    stepLevel<EngineLevel>(state);
}
void BM_LevelInMatchedBullet(benchmark::State& state) {
    stepLevel<MatchedLevel>(state);
}
void BM_LevelInMatchedBulletWithBulletVehicles(benchmark::State& state) {
    stepLevel<MatchedBulletVehiclesLevel>(state);
}
void BM_LevelInMatchedBulletTrafficInWorld(benchmark::State& state) {
    stepLevel<MatchedInWorldLevel>(state);
}
void BM_LevelInNaiveBullet(benchmark::State& state) {
    stepLevel<NaiveLevel>(state);
}
BENCHMARK(BM_LevelThroughEngine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelInMatchedBullet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelInMatchedBulletWithBulletVehicles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelInMatchedBulletTrafficInWorld)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelInNaiveBullet)->Unit(benchmark::kMicrosecond);

template <class Level>
double secondsPerStep(int steps) {
    Level level;
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i)
        level.step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() / steps;
}

constexpr double kRatioTarget = 1.3;

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The ratios, measured here in the same run: 100 simulated seconds of each, in turn, best of three.
    double engine = 1e9, matched = 1e9, vehicles = 1e9, inWorld = 1e9, naive = 1e9;
    for (int round = 0; round < 3; ++round) {
        engine = std::min(engine, secondsPerStep<EngineLevel>(5000));
        matched = std::min(matched, secondsPerStep<MatchedLevel>(5000));
        vehicles = std::min(vehicles, secondsPerStep<MatchedBulletVehiclesLevel>(5000));
        inWorld = std::min(inWorld, secondsPerStep<MatchedInWorldLevel>(5000));
        naive = std::min(naive, secondsPerStep<NaiveLevel>(5000));
    }
    std::printf("\nLevel step (200 traffic, 11 wheel cars, 50 triggers):\n");
    std::printf("  engine %.1f us, matched bare Bullet %.1f us: ratio %.2f   target <= %.1f   %s\n",
                engine * 1e6, matched * 1e6, engine / matched, kRatioTarget,
                tv::bench::verdict(engine / matched <= kRatioTarget));
    std::printf("  for comparison: matched but on Bullet's raycast vehicles %.1f us, ratio %.2f\n",
                vehicles * 1e6, engine / vehicles);
    std::printf(
        "  for comparison: ... and the traffic in Bullet's broadphase (the earlier baseline) %.1f us, ratio "
        "%.2f\n",
        inWorld * 1e6, engine / inWorld);
    std::printf("  for comparison: naive bare Bullet (rayTest, manifold scan) %.1f us, ratio %.2f\n",
                naive * 1e6, engine / naive);
    std::printf("  simulated seconds per real second through the engine: %.0f\n", kStep / engine);
    return 0;
}
