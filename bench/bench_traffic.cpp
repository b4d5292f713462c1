// Traffic on one core: 1,000 waypoint traffic cars with their sensors, and 20 wheel-driven
// computer cars, each through the engine with the game's own components and templates, and each
// against the same work done by hand on bare Bullet in the same run.
//
// Waypoint traffic: 20 lanes of 50 cars at mixed speeds on paths of points 25 apart, so the
// faster cars keep catching slower ones and braking; frames of 1/60 s (five physics steps in six
// frames), measured once the cars have dropped their rigid bodies. The bare version keeps the cars
// in plain arrays, moves their Bullet objects and casts the same rays on the same schedule.
//
// Wheel-driven cars: 20 rivals lapping an oval on their wheel colliders, frames of 0.02 s (one
// physics step each). The bare version drives 20 btRaycastVehicles with the same steering,
// torque and sensor rules.
#include <benchmark/benchmark.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "bare_vehicle.hpp"
#include "bench_summary.hpp"
#include "content/car_models.hpp"
#include "content/prop_meshes.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/surface/platform_setup.hpp"
#include "scenes/traffic_cars.hpp"
#include "traffic/AICarStraightScript.hpp"
#include "traffic/TrafficController.hpp"

namespace {

// ---- the traffic road --------------------------------------------------------------------------

constexpr int kLanes = 20;
// Together with kLanes this makes the 1,000 cars. The last car of a lane starts at 20 + 40 x 49 =
// 1980, still short of the lane's end at 2000; raising the count or the spacing needs a longer
// lane.
constexpr int kCarsPerLane = 50;
constexpr float kLaneLength = 2000;
constexpr float kPointSpacing = 25;
constexpr float kCarSpacing = 40;
constexpr float kFrame = 1.0f / 60;
constexpr float kFixedStep = 0.02f;
// The sensor times are used by BareTraffic alone; the engine's cars sense on the schedule of their
// own component. The two have to agree for the comparison to hold.
constexpr float kSensorPeriod = 0.3f;
constexpr float kFirstSensorPass = 0.5f;

float laneX(int lane) {
    // Lanes lie 4 apart, from -38 for lane 0 to 38 for lane 19, well inside the ground, which
    // reaches 100 to each side.
    return -38.0f + 4.0f * static_cast<float>(lane);
}
float carZ(int k) {
    return 20.0f + kCarSpacing * static_cast<float>(k);
}
float cruiseOf(int lane, int k) {
    // Gives 6 to 10 in steps of 0.5, with three speeds taking turns within a lane. Lane 0 has 6,
    // 7.5, 9 and then 6 again, so its third car, at 9, closes in on the fourth, at 6.
    return 6.0f + static_cast<float>((lane * 7 + k * 3) % 9) * 0.5f;
}

/// An engine with the whole headless platform and the game's meshes, as the game runs.
void setUp(tv::Engine& engine) {
    tv::PlatformOptions options;
    options.headless = true;
    tv::installPlatform(engine, options);
    tv::registerPropMeshes();
}

void addGround(tv::Scene& scene, glm::vec3 centre, glm::vec3 size) {
    tv::GameObject& ground = scene.createObject("Ground");
    // The box is 1 thick and is lowered by half of that, so centre gives the middle of the top
    // surface. Only size.x and size.z are used; size.y is ignored.
    ground.transform().setPosition(centre - glm::vec3(0, 0.5f, 0));
    ground.addComponent<tv::BoxCollider>(glm::vec3(size.x, 1, size.z));
}

void buildTrafficRoad(tv::Scene& scene) {
    // The ground is 2200 long around z = 1000, so it goes 100 past both ends of the lanes.
    addGround(scene, {0, 0, kLaneLength * 0.5f}, {200, 1, kLaneLength + 200});
    const tv::TrafficBody bodies[] = {tv::TrafficBody::Sedan, tv::TrafficBody::Hatch, tv::TrafficBody::Van,
                                      tv::TrafficBody::Sports, tv::TrafficBody::Truck};
    for (int lane = 0; lane < kLanes; ++lane) {
        // The points are created as children of the lane's object in driving order, 81 of them
        // from z = 0 to 2000. The drivers below count on that order, because they start from an
        // index into it.
        tv::GameObject& path = scene.createObject("Lane" + std::to_string(lane));
        for (float z = 0; z <= kLaneLength; z += kPointSpacing)
            scene.createObject("P", &path).transform().setPosition({laneX(lane), tv::kTrafficRideHeight, z});
        for (int k = 0; k < kCarsPerLane; ++k) {
            const auto body = bodies[(lane + k) % 5];
            const glm::vec4& paint = tv::trafficPaints()[static_cast<std::size_t>(lane + 3 * k) % 10];
            tv::GameObject* car =
                scene.instantiate(tv::trafficCarPrefab(body, paint),
                                  {laneX(lane), tv::kTrafficRideHeight, carZ(k)}, {1, 0, 0, 0});
            auto& driver = *car->getComponent<tv::TrafficController>();
            driver.PathGroup = &path;
            // Both speeds start at the cruising value, as cruise and speed do in BareTraffic, so
            // the cars do not have to pull away from a standstill.
            driver.carSpeeddddd = driver.currentSpeed = cruiseOf(lane, k);
            // The first point ahead of the car. Car 0 at z = 20 gets index 0 + 1, the point at 25;
            // car 49 at 1980 gets 79 + 1 = 80, the last point of the lane.
            driver.currentPathObject = static_cast<int>(carZ(k) / kPointSpacing) + 1;
        }
    }
}

// The constructor does all the building and warming up, so that stepWorld and frameTimes, which
// make a world before they start timing, measure settled frames only.
struct EngineTraffic {
    tv::Engine engine;
    EngineTraffic() {
        setUp(engine);
        engine.loadSceneNow("TrafficBench", buildTrafficRoad);
        engine.runFor(4.0f, kFrame);  // past the rigid bodies' 3 s
    }
    void frame() { engine.runFrame(kFrame); }
    /// How many cars stand braked behind another and how fast the rest go, to show the work is real.
    void describe(benchmark::State& state) {
        int braked = 0;
        double speed = 0;
        const auto cars = engine.scene().findObjectsOfType<tv::TrafficController>();
        for (const tv::TrafficController* c : cars) {
            braked += c->ApplyBrakes;
            speed += c->currentSpeed;
        }
        state.counters["braked"] = braked;
        // The mean is taken over all the cars, the braked ones included, with whatever
        // currentSpeed they hold.
        state.counters["mean_speed"] = speed / static_cast<double>(cars.size());
    }
};

// The bare rays skip triggers too; no trigger stands in these worlds, so they skip just the
// object they start in.
using tv::bench::SolidRay;

/// The same traffic kept in plain arrays over a bare Bullet world of moved collision objects.
struct BareTraffic {
    struct Car {
        glm::vec3 position;
        glm::quat rotation{1, 0, 0, 0};
        std::array<glm::quat, 4> wheels{};
        float cruise, speed, spin = 0;
        int lane, next;
        bool brakes = false;
        std::unique_ptr<btCollisionObject> object;
    };
    // The order of these members matters. The world keeps pointers to the four parts above it, so
    // they are declared first and destroyed after it; the shapes, objects and cars come later and
    // are destroyed before it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape groundShape{btVector3(100, 0.5f, kLaneLength * 0.5f + 100)};
    // Bullet takes half extents, so a car is 1.8 wide, 1.4 high and 4.4 long. The sensor rays
    // start at its centre, and the first 2.2 of their length lie inside the car itself.
    btBoxShape carShape{btVector3(0.9f, 0.7f, 2.2f)};
    btCollisionObject ground;
    std::vector<std::vector<glm::vec3>> lanes;
    std::vector<Car> cars;
    double time = 0, fixedTime = 0, nextPass = kFirstSensorPass;

    BareTraffic() {
        // A step then refreshes the bounding boxes of active objects only, and not of every object
        // in the world.
        world.setForceUpdateAllAabbs(false);
        ground.setCollisionShape(&groundShape);
        ground.getWorldTransform().setOrigin(btVector3(0, -0.5f, kLaneLength * 0.5f));
        world.addCollisionObject(&ground, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        for (int lane = 0; lane < kLanes; ++lane) {
            lanes.emplace_back();
            for (float z = 0; z <= kLaneLength; z += kPointSpacing)
                lanes.back().emplace_back(laneX(lane), tv::kTrafficRideHeight, z);
            for (int k = 0; k < kCarsPerLane; ++k) {
                Car c;
                c.position = {laneX(lane), tv::kTrafficRideHeight, carZ(k)};
                c.cruise = c.speed = cruiseOf(lane, k);
                c.lane = lane;
                c.next = static_cast<int>(carZ(k) / kPointSpacing) + 1;
                c.object = std::make_unique<btCollisionObject>();
                c.object->setCollisionShape(&carShape);
                // Kinematic means that the simulation never moves the object; drive writes its
                // transform instead.
                c.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
                // Set before the object is added, because the world works out its first bounding
                // box from the transform at that moment.
                c.object->getWorldTransform().setOrigin(btVector3(c.position.x, c.position.y, c.position.z));
                // Moved objects meet bodies and triggers, not the ground or each other.
                world.addCollisionObject(c.object.get(), btBroadphaseProxy::KinematicFilter,
                                         btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::SensorTrigger);
                // The world holds a raw pointer to the collision object. As the car owns it
                // through a unique_ptr, its address stays the same when the car moves into the
                // vector and when the vector grows.
                cars.push_back(std::move(c));
            }
        }
        // 240 frames of 1/60 s are 4 s, the same warm-up as EngineTraffic has.
        for (int i = 0; i < 240; ++i)
            frame();
        // What a level loader on bare Bullet would do once the cars are placed.
        broadphase.optimize();
    }
    ~BareTraffic() {
        // The cars are destroyed before the world, so their objects have to be taken out of it
        // first; otherwise it would be left with pointers to freed objects.
        for (Car& c : cars)
            world.removeCollisionObject(c.object.get());
        world.removeCollisionObject(&ground);
    }

    void drive(Car& c, float dt) {
        const std::vector<glm::vec3>& path = lanes[static_cast<std::size_t>(c.lane)];
        // The index moves on only when the car is within 5 of its point, since && skips the
        // increment otherwise. Past the last point, when 80 becomes 81, the car is put back at the
        // start of its lane and aims for point 0.
        if (tv::waypoint::horizontalDistance(c.position, path[static_cast<std::size_t>(c.next)]) <= 5 &&
            ++c.next >= static_cast<int>(path.size())) {
            c.next = 0;
            c.position = path[0];
        }
        // Braking stops the car in a single frame, while speed comes back gradually: at 1/60 s
        // each frame closes 1/150 of the gap to the cruising speed. A car that cruises at 9 gains
        // 0.06 in its first frame after a stop.
        if (c.brakes) {
            c.speed = 0;
        } else {
            const glm::quat turn = glm::angleAxis(glm::radians(c.spin * 100 * dt), glm::vec3(1, 0, 0));
            for (glm::quat& w : c.wheels)
                w = w * turn;
            c.speed += (c.cruise - c.speed) * tv::clamp01(dt * 6 / 15);
        }
        const glm::vec3 point = path[static_cast<std::size_t>(c.next)];
        // The target is given the car's own height, so the car moves horizontally only.
        c.position = tv::moveTowards(c.position, {point.x, c.position.y, point.z}, c.speed * dt);
        // The wheels' turning rate follows the cruising speed: at a speed of 1 or more it gets
        // there at once, at 0 it keeps its value.
        c.spin += (c.cruise - c.spin) * tv::clamp01(c.speed);
        // The heading is used only when headingTowards returns true; otherwise the car keeps its
        // rotation.
        glm::quat heading;
        if (tv::waypoint::headingTowards(c.position, point, heading))
            c.rotation = tv::slerpClamped(c.rotation, heading, dt);
        // This moves the object but not its box in the broadphase. The boxes catch up at the next
        // step or at updateAabbs in frame, which therefore has to come before the rays.
        btTransform& t = c.object->getWorldTransform();
        t.setOrigin(btVector3(c.position.x, c.position.y, c.position.z));
        t.setRotation(btQuaternion(c.rotation.x, c.rotation.y, c.rotation.z, c.rotation.w));
    }

    void sense(Car& c) {
        const glm::vec3 f = c.rotation * glm::vec3(0, 0, 1);
        const btVector3 from(c.position.x, c.position.y, c.position.z);
        bool hit = false, traffic = false;
        // One ray straight ahead and one to each side, offset along world x, which is sideways for
        // a car driving along z. After normalizing, a side ray ends about 0.89 off the middle, far
        // from the next lane 4 away.
        for (const glm::vec3& d : {f, f + glm::vec3(0.15f, 0, 0), f - glm::vec3(0.15f, 0, 0)}) {
            // Counted from the centre, 6 reaches 3.8 past the car's own front. A car ahead in the
            // lane is met once the two centres are less than about 8.2 apart.
            const glm::vec3 reach = glm::normalize(d) * 6.0f;
            const btVector3 to = from + btVector3(reach.x, reach.y, reach.z);
            SolidRay ray(from, to, c.object.get());
            world.rayTest(from, to, ray);
            if (ray.hasHit()) {
                hit = true;
                traffic = ray.m_collisionObject != &ground;
                // The first ray that hits decides, and the remaining ones are not cast, so a car
                // with something straight ahead costs one ray and a car with a free road costs
                // three.
                break;
            }
        }
        // There are three outcomes: a car in the way sets the brakes, a clear road releases them,
        // and a hit on the ground leaves them as they were.
        if (hit && traffic)
            c.brakes = true;
        else if (!hit)
            c.brakes = false;
    }

    void frame() {
        time += kFrame;
        for (Car& c : cars)
            drive(c, kFrame);
        // Steps are taken only once their time has come. The first frame ends at 0.0167 s and
        // takes none, the second at 0.0333 s takes one, and after six frames, at 0.1 s, five have
        // been taken.
        while (fixedTime + kFixedStep <= time) {
            fixedTime += kFixedStep;
            // With 0 as the number of substeps Bullet takes exactly one step of the given length
            // and does no time keeping of its own; the loop above does it.
            world.stepSimulation(kFixedStep, 0, kFixedStep);
        }
        // All 1,000 cars sense in the same frame, about one frame in 18, so that frame costs much
        // more than those between. At most one pass is made per frame.
        if (time >= nextPass) {
            // Boxes are brought up to date once for the whole pass (a step does it by itself).
            nextPass += kSensorPeriod;
            world.updateAabbs();
            for (Car& c : cars)
                sense(c);
        }
    }
};

// ---- the wheel-driven cars ---------------------------------------------------------------------

constexpr int kComputerCars = 20;
constexpr glm::vec2 kOvalCentre{0, 0};
constexpr float kOvalRadius = 150;
// The points lie on a circle, about 19.6 apart at this radius.
constexpr int kOvalPoints = 48;

glm::vec3 ovalPoint(int i) {
    const float a = 2 * glm::pi<float>() * static_cast<float>(i) / kOvalPoints;
    return {kOvalCentre.x + kOvalRadius * std::cos(a), 0, kOvalCentre.y + kOvalRadius * std::sin(a)};
}
/// Start of car `i`: on the circle, facing along it (anticlockwise seen from above).
glm::vec3 startOf(int i) {
    // The whole-number division spreads 20 cars over 48 points, so the gaps are 2 or 3 points:
    // cars 0 to 5 start at points 0, 2, 4, 7, 9 and 12. buildOval and addCar use the same formula
    // for the first target.
    return ovalPoint(i * kOvalPoints / kComputerCars) + glm::vec3(0, 0.6f, 0);
}
// Faces along the straight line from the car's starting point to the next one, which is also the
// first point it drives to.
float startHeading(int i) {
    const glm::vec3 along =
        ovalPoint(i * kOvalPoints / kComputerCars + 1) - ovalPoint(i * kOvalPoints / kComputerCars);
    return tv::headingOf(along);
}

void buildOval(tv::Scene& scene) {
    addGround(scene, {0, 0, 0}, {500, 1, 500});
    tv::GameObject& path = scene.createObject("Oval");
    for (int i = 0; i < kOvalPoints; ++i)
        scene.createObject("P", &path).transform().setPosition(ovalPoint(i));
    // The result is dereferenced without a check, so the car list must have a model of this name.
    const tv::CarSpec& model = *tv::findCarModel("Coupe");
    for (int i = 0; i < kComputerCars; ++i) {
        tv::GameObject* car = scene.instantiate(tv::computerCarPrefab(model, tv::ComputerDriverKind::Rival),
                                                startOf(i), tv::eulerToQuat({0, startHeading(i), 0}));
        auto& driver = *car->getComponent<tv::AICarStraightScript>();
        driver.PathGroup = &path;
        driver.currentPathobj = (i * kOvalPoints / kComputerCars + 1) % kOvalPoints;
        // The same 26 is written out in BareComputerCars::drive; change both together.
        driver.topSpeed = 26;
    }
}

struct EngineComputerCars {
    tv::Engine engine;
    EngineComputerCars() {
        setUp(engine);
        engine.loadSceneNow("ComputerCarsBench", buildOval);
        // 2 s in frames of 0.02 s are 100 frames, as many as BareComputerCars runs before it is
        // timed.
        engine.runFor(2.0f, kFixedStep);
    }
    void frame() { engine.runFrame(kFixedStep); }
    void describe(benchmark::State& state) {
        double speed = 0;
        const auto cars = engine.scene().findObjectsOfType<tv::AICarStraightScript>();
        for (const tv::AICarStraightScript* c : cars)
            speed += c->currentSpeed;
        state.counters["mean_speed"] = speed / static_cast<double>(cars.size());
    }
};

using ChassisRays = tv::bench::SolidWheelRays;
using tv::bench::OwnRaysVehicle;

/// The same 20 cars as bare btRaycastVehicles with the drivers' rules written out by hand.
struct BareComputerCars {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape groundShape{btVector3(250, 0.5f, 250)};
    btCollisionObject ground;
    btBoxShape bodyShape{btVector3(0.9f, 0.375f, 2.1f)};
    btBoxShape cabinShape{btVector3(0.75f, 0.275f, 1.0f)};
    // Made in the constructor body, and declared before the cars because every vehicle keeps a raw
    // pointer to it: the vehicles are destroyed first.
    std::unique_ptr<ChassisRays> rays;
    struct Car {
        // Declared in order of dependence. Destruction runs backwards, so the vehicle goes before
        // the body it drives and the body before its shape.
        std::unique_ptr<btCompoundShape> shape;
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<OwnRaysVehicle> vehicle;
        int next = 0;
        // The torque starts at 0, so the first frame applies no drive; drive sets it to required
        // for the next one.
        float maxTorque = 0, required = 1000;
    };
    std::vector<Car> cars;

    BareComputerCars() {
        // Set explicitly because Bullet's own default is 10 downwards.
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        ground.setCollisionShape(&groundShape);
        ground.getWorldTransform().setOrigin(btVector3(0, -0.5f, 0));
        world.addCollisionObject(&ground, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        rays = std::make_unique<ChassisRays>(world);
        for (int i = 0; i < kComputerCars; ++i)
            addCar(i);
        for (int i = 0; i < 100; ++i)
            frame();
    }
    ~BareComputerCars() {
        for (Car& c : cars) {
            // The world holds raw pointers to the vehicle and the body, and both are freed before
            // the world is, so they are taken out here.
            world.removeAction(c.vehicle.get());
            world.removeRigidBody(c.body.get());
        }
        world.removeCollisionObject(&ground);
    }

    void addCar(int i) {
        Car c;
        c.shape = std::make_unique<btCompoundShape>();
        // The boxes are raised above the body's origin, which is Bullet's centre of mass, so the
        // weight sits low. The body box spans 0.05 to 0.8 in height and the cabin 0.8 to 1.35,
        // right on top of it.
        c.shape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.425f, 0)), &bodyShape);
        c.shape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.075f, -0.2f)),
                               &cabinShape);
        btVector3 inertia;
        // The mass of 1250 is given here and again to the body; the inertia fits only if both are
        // the same.
        c.shape->calculateLocalInertia(1250, inertia);
        c.body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(1250, nullptr, c.shape.get(), inertia));
        const glm::vec3 at = startOf(i);
        const glm::quat facing = tv::eulerToQuat({0, startHeading(i), 0});
        c.body->setWorldTransform(
            btTransform(btQuaternion(facing.x, facing.y, facing.z, facing.w), btVector3(at.x, at.y, at.z)));
        // A car that is slow or standing would otherwise be put to sleep by Bullet and drop out of
        // the simulation.
        c.body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(c.body.get());
        btRaycastVehicle::btVehicleTuning tuning;
        c.vehicle = std::make_unique<OwnRaysVehicle>(tuning, c.body.get(), rays.get());
        c.vehicle->rays = rays.get();
        // Names the axes for right, up and forward: x, y and z. The sensor code in drive relies on
        // the same layout when it reads the columns of the basis.
        c.vehicle->setCoordinateSystem(0, 1, 2);
        for (int w = 0; w < 4; ++w) {
            // Wheels 0 and 1 are the front pair, 2 and 3 the rear; even ones are at -x, odd ones
            // at +x. The loops in drive that steer 0 and 1 and power 2 and 3 depend on this order.
            const btVector3 mount(w % 2 ? 0.78f : -0.78f, 0.18f, w < 2 ? 1.3f : -1.3f);
            btWheelInfo& info = c.vehicle->addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.18f,
                                                    0.34f, tuning, w < 2);
            info.m_suspensionStiffness = 30;
            info.m_wheelsDampingCompression = info.m_wheelsDampingRelaxation = 3.2f;
            info.m_frictionSlip = 1.3f;
            info.m_maxSuspensionForce = 1e9f;
        }
        // As an action the vehicle is updated by the world within every step, so frame has no call
        // for it.
        world.addAction(c.vehicle.get());
        c.next = (i * kOvalPoints / kComputerCars + 1) % kOvalPoints;
        cars.push_back(std::move(c));
    }

    void drive(Car& c) {
        btRaycastVehicle& v = *c.vehicle;
        const btTransform& frame = c.body->getWorldTransform();
        // Steering towards the point at the car's height, in the car's own axes.
        const glm::vec3 p = ovalPoint(c.next);
        // In the car's own axes x over distance is the sine of the angle to the point. With the
        // point 20 away and x = 5, the front wheels turn by 28 x 0.25 = 7 degrees, with the sign
        // reversed. The check on distance avoids dividing by zero.
        const btVector3 local = frame.invXform(btVector3(p.x, frame.getOrigin().y(), p.z));
        const float distance = local.length();
        if (distance > 1e-6f)
            for (int w = 0; w < 2; ++w)
                v.setSteeringValue(-glm::radians(28 * local.x() / distance), w);
        if (distance <= 7)
            c.next = (c.next + 1) % kOvalPoints;
        // Speed measure, drive, sensors and torque limit.
        const float rpm = v.getWheelInfo(2).m_deltaRotation / kFixedStep * 60 / (2 * glm::pi<float>());
        const float speed = tv::wheeldrive::measuredSpeed(0.34f, rpm);
        float brake = 0;
        // Bullet wants a force at the tyre, which is torque over wheel radius: 1000 / 0.34 is
        // about 2941 per rear wheel. The torque is the one decided in the previous frame, since it
        // is set again only further down.
        if (speed <= 26)
            for (int w = 2; w < 4; ++w)
                v.applyEngineForce(c.maxTorque / 0.34f, w);
        const btVector3 forward = frame.getBasis().getColumn(2);
        const btVector3 right = frame.getBasis().getColumn(0);
        // The rays start 2.3 ahead of the origin, just past the nose at 2.1, and 0.45 up. Three
        // run side by side, the outer two at 0.81, a little inside the car's half width of 0.9.
        const btVector3 centre = frame.getOrigin() + forward * 2.3f + btVector3(0, 0.45f, 0);
        for (float side : {0.0f, 0.81f, -0.81f}) {
            const btVector3 from = centre + right * side, to = from + forward * 9;
            SolidRay ray(from, to, c.body.get());
            world.rayTest(from, to, ray);
            if (ray.hasHit() && ray.m_collisionObject != &ground)
                brake = 3750;
        }
        c.maxTorque = speed <= 26 ? c.required : 0;
        if (speed > 26)
            brake = 200;
        for (int w = 0; w < 4; ++w)
            v.setBrake(brake, w);
    }

    void frame() {
        // Every car decides from the positions left by the previous step; only then does the world
        // move them all.
        for (Car& c : cars)
            drive(c);
        world.stepSimulation(kFixedStep, 0, kFixedStep);
    }
};

// ---- runs and verdicts -------------------------------------------------------------------------

template <class World>
void stepWorld(benchmark::State& state) {
    // The library may call this several times while it looks for an iteration count, and each call
    // builds and warms up a new world. That happens before the loop and is not timed.
    World world;
    for (auto _ : state)
        world.frame();
    // Only the engine worlds have a describe; for the bare ones the condition is false and the
    // call is not compiled at all.
    if constexpr (requires { world.describe(state); })
        world.describe(state);
}
void BM_TrafficThroughEngine(benchmark::State& state) {
    stepWorld<EngineTraffic>(state);
}
void BM_TrafficInBareBullet(benchmark::State& state) {
    stepWorld<BareTraffic>(state);
}
void BM_ComputerCarsThroughEngine(benchmark::State& state) {
    stepWorld<EngineComputerCars>(state);
}
void BM_ComputerCarsInBareBullet(benchmark::State& state) {
    stepWorld<BareComputerCars>(state);
}
// The minimum time becomes part of the benchmark's name, here "/min_time:3.000", and main looks
// the results up by the full name. A change to these times has to be made there too, or the
// figures come back as 0.
BENCHMARK(BM_TrafficThroughEngine)->Unit(benchmark::kMicrosecond)->MinTime(3);
BENCHMARK(BM_TrafficInBareBullet)->Unit(benchmark::kMicrosecond)->MinTime(3);
BENCHMARK(BM_ComputerCarsThroughEngine)->Unit(benchmark::kMicrosecond)->MinTime(2);
BENCHMARK(BM_ComputerCarsInBareBullet)->Unit(benchmark::kMicrosecond)->MinTime(2);

/// Mean and slowest frame over `frames` frames of a fresh world, microseconds.
template <class World>
std::pair<double, double> frameTimes(int frames) {
    // The world is built and warmed up before the first clock reading. The frame count must be
    // above 0, because the total is divided by it.
    World world;
    double total = 0, worst = 0;
    for (int i = 0; i < frames; ++i) {
        const auto begin = std::chrono::steady_clock::now();
        world.frame();
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
        total += us;
        worst = std::max(worst, us);
    }
    return {total / frames, worst};
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    tv::bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    constexpr double kTrafficTargetUs = 1000, kComputerTargetUs = 500;
    // The reporter keeps nanoseconds, hence the division by 1e3. A benchmark that was filtered out
    // gives 0.
    const double traffic = reporter.mean("BM_TrafficThroughEngine/min_time:3.000") / 1e3;
    const double trafficBare = reporter.mean("BM_TrafficInBareBullet/min_time:3.000") / 1e3;
    const double computer = reporter.mean("BM_ComputerCarsThroughEngine/min_time:2.000") / 1e3;
    const double computerBare = reporter.mean("BM_ComputerCarsInBareBullet/min_time:2.000") / 1e3;
    // The sensor passes of cars that started together fall in the same frame: show that frame too.
    const auto [mean, worst] = frameTimes<EngineTraffic>(600);
    std::printf("\nTraffic on one core:\n");
    // Both figures are needed because the line prints their ratio: 600 us against 400 us gives
    // 1.50. The verdict looks only at the engine's figure.
    if (traffic > 0 && trafficBare > 0)
        std::printf(
            "  1,000 traffic cars, per 1/60 s frame   %7.1f us  target < %.0f us: %s  (bare Bullet %.1f us, "
            "ratio %.2f; slowest of 600 frames %.0f us, mean %.0f us)\n",
            traffic, kTrafficTargetUs, tv::bench::verdict(traffic < kTrafficTargetUs), trafficBare,
            traffic / trafficBare, worst, mean);
    if (computer > 0 && computerBare > 0)
        std::printf(
            "  20 wheel-driven cars, per physics step %7.1f us  target < %.0f us: %s  (bare Bullet %.1f us, "
            "ratio %.2f)\n",
            computer, kComputerTargetUs, tv::bench::verdict(computer < kComputerTargetUs), computerBare,
            computer / computerBare);
    return 0;
}
