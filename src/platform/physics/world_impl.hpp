#pragma once
// The world's private state; shared by the module's .cpp files only.
#include <array>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include "platform/core/layers.hpp"
#include "platform/core/move_marks.hpp"
#include "platform/physics/collision.hpp"
#include "platform/physics/island_batch.hpp"
#include "platform/physics/mover_set.hpp"
#include "platform/physics/physics_internal.hpp"
#include "platform/physics/raycast_hit.hpp"
#include "platform/physics/resting_tree.hpp"
#include "platform/physics/static_grid.hpp"
#include "platform/physics/surface.hpp"
#include "platform/physics/wheel_rays.hpp"
#include "platform/physics/wheel_rig.hpp"

namespace tv {
class GameObject;
class Transform;
}  // namespace tv

namespace tv::physics_detail {

/// Two Bullet objects touching this step (one record per contact manifold).
struct PairRecord {
    ObjectInfo* a;
    ObjectInfo* b;
    int childA;
    int childB;
    btPersistentManifold* manifold;
    bool swapped;  ///< manifold body0 is b
};

/// A trigger overlap or a solid contact that lasts from one step to the next.
struct Touch {
    ObjectInfo* a;
    ObjectInfo* b;
    Collider* colliderA;
    Collider* colliderB;
};

struct PendingEvent {
    enum Kind : uint8_t { TriggerEnter, TriggerExit, CollisionEnter } kind;
    Ref<Collider> a;
    Ref<Collider> b;
    std::size_t firstContact = 0;  ///< collisions: contacts in the world's contact buffer, as seen by `a`
    std::size_t contactCount = 0;
    glm::vec3 velocityA{0};
    glm::vec3 velocityB{0};
};

/// The closest hit of a ray cast through the world.
struct RayResult {
    const btCollisionObject* object = nullptr;
    int child = -1;         ///< compound child hit, -1 for single shapes
    btScalar fraction = 1;  ///< of the way from the start to the end point
    btVector3 normal{0, 1, 0};
};

/// An object that may move (a body, a trigger riding on one, a moving collider Bullet keeps) as
/// a search for what a ray may meet sees it: the box the broadphase holds for it, its layer and
/// whether it is a trigger.
struct MovingObject {
    btDbvtVolume box;
    const btCollisionObject* object = nullptr;
    int layer = 0;
    bool trigger = false;
};

/// Bullet's dispatcher, knowing whose world it serves so that pair callbacks can reach it.
struct WorldDispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    struct WorldImpl* owner = nullptr;
};

/// Bullet's dynamics world with two chores made to fit how we move things. Every collider
/// without a body is moved by us before the step, its box already updated; Bullet would
/// recompute the box of every awake object again, and the speed of every kinematic one through
/// rotation matrices turned into quaternions even when nothing turned.
///
/// Both chores concern the few bodies among many static pieces (a track's road, verges and
/// barriers run to hundreds), so the world keeps those bodies in a list of their own, in the
/// order of Bullet's object array, made again whenever an object comes into or leaves the world.
///
/// Bullet's island bookkeeping marks every object each step as well; the world's island manager
/// (StepIslands) marks the static pieces once, when the lists are made, and the bodies each step.
class SteppingWorld : public btDiscreteDynamicsWorld {
  public:
    SteppingWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* configuration);
    /// Boxes of the bodies Bullet moves itself; ours were brought up to date when we moved them.
    void updateAabbs() override;

    /// The objects Bullet moves (neither static nor kinematic), in the object array's order.
    const std::vector<btCollisionObject*>& dynamicObjects() {
        if (listsStale_)
            listBodies();
        return dynamic_;
    }
    /// The kinematic bodies, in the object array's order.
    const std::vector<btRigidBody*>& kinematicBodies() {
        if (listsStale_)
            listBodies();
        return kinematic_;
    }

    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;

  protected:
    /// Speeds of kinematic objects from their move since the last step; a move without a turn
    /// is a plain difference of positions.
    void saveKinematicState(btScalar timeStep) override;
    /// Contacts ahead of fast bodies, for the bodies that ask for them (a motion threshold set):
    /// Bullet works out every other body's next place too, only to throw it away.
    void createPredictiveContacts(btScalar timeStep) override;
    /// Bullet's damping and next place of each simulated body, its damping's share kept per step
    /// found once for each damping instead of twice per body and step.
    void predictUnconstraintMotion(btScalar timeStep) override;
    /// Bullet's pass of the solver over the awake islands, which sets up, iterates over and
    /// writes back a solver body even for a body that touches nothing: in a step without joints
    /// such bodies are moved on their own (see IslandBatch), to the same bits.
    void solveConstraints(btContactSolverInfo& solverInfo) override;
    /// Each simulated body moved on by its velocities, as Bullet's own pass moves it, with the
    /// exponential map inlined here instead of called through the body for each; a body that
    /// asked for contacts ahead (a motion threshold set) goes through Bullet's own sweep.
    void integrateTransforms(btScalar timeStep) override;

  private:
    /// Makes the lists of bodies again after objects came or went.
    void listBodies();
    /// What a velocity keeps of itself over `timeStep` under `damping` (0..1 per second, as
    /// Bullet takes it): (1 - damping) to the power of the step, remembered for the few dampings
    /// and steps a world sees.
    btScalar dampingKept(btScalar damping, btScalar timeStep);

    struct KeptShare {
        btScalar damping = -1;
        btScalar timeStep = 0;
        btScalar kept = 1;
    };
    IslandBatch islandBatch_;
    std::array<KeptShare, 8> keptShares_{};
    std::size_t nextKept_ = 0;  ///< the entry a new damping takes, in turn

    btDbvtBroadphase* treeBroadphase_;         ///< the broadphase, when it is Bullet's tree one
    std::vector<btCollisionObject*> dynamic_;  ///< objects Bullet moves, in the object array's order
    std::vector<btRigidBody*> kinematic_;      ///< kinematic bodies, in the same order
    bool listsStale_ = true;
};

/// Bullet's islands of touching bodies, with the marks Bullet puts on every object each step
/// (island, solver slot, time of impact) put on the bodies alone: a static piece's marks are
/// the same every step, and were put on it when the world listed its bodies.
class StepIslands : public btSimulationIslandManager {
  public:
    explicit StepIslands(SteppingWorld& world) : world_(world) {}
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld* world) override;

  private:
    SteppingWorld& world_;
};

/// A collider with its own Bullet object and no body, as the step last saw its object: the
/// per-step check for a move reads the object alone, not the proxy and collider behind it.
struct WatchedCollider {
    const GameObject* object = nullptr;
    ColliderProxy* proxy = nullptr;
    uint32_t seenChange = 0;  ///< the proxy's
    int layer = 0;            ///< the proxy's
    /// The next watched collider on the same object, as its index + 1; 0 for none. The object's
    /// move mark is the first one's index (unless it has watched colliders below it).
    uint32_t nextOnObject = 0;
};

/// An object above watched colliders: its move mark comes after the watched colliders' marks, and
/// a move of it is a move of every watched collider below it.
struct MarkedGroup {
    const Transform* transform = nullptr;
    uint32_t firstOwn = 0;  ///< its own first watched collider, as its index + 1; 0 for none
};

struct WorldImpl {
    WorldImpl();
    ~WorldImpl();

    // Bullet, in construction order.
    btDefaultCollisionConfiguration configuration;
    WorldDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SteppingWorld world{&dispatcher, &broadphase, &solver, &configuration};
    struct PairFilter : btOverlapFilterCallback {
        WorldImpl* owner = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    } filter;

    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    MoverSet movers;                       ///< tracked movers, in Bullet's world or not
    std::vector<ColliderProxy*> engaged;   ///< tracked movers in Bullet's world, near a simulated body
    std::vector<ColliderProxy*> triggers;  ///< every trigger with its own Bullet object
    bool triggersStale = true;             ///< colliders came or went since `triggers` was made
    std::vector<WatchedCollider> watched;  ///< what sync follows; rebuilt after colliders come or go
    bool watchedStale = true;
    /// The engine's move marks, which the watched colliders' objects and the groups above them
    /// set when they change: a sync looks at the marked ones alone. Bit i < watched.size() is the
    /// object of watched[i], the bits after it are the groups.
    MoveMarks* marks = nullptr;
    std::vector<MarkedGroup> markedGroups;
    /// The bodies' marks come after the groups': bit bodyMarks + i is the mark of bodies[i]'s
    /// object. A sync looks at the marked bodies alone, in list order, and at those a move of
    /// theirs does not mark (a body below another object, one carrying triggers), whose bits
    /// stand in `followedBodies`, word for word with the marks.
    std::size_t bodyMarks = 0;
    std::vector<uint64_t> followedBodies;
    /// Bodies came or went, or one needs its rig made again: the next sync looks at every body
    /// and hands out their marks anew.
    bool bodiesStale = true;
    std::array<uint32_t, layers::Count> layerMatrix{};  ///< bit j of entry i: layers i and j collide
    bool needsSync = true;
    uint64_t steps = 0;
    uint64_t registrations = 0;  ///< colliders and bodies registered so far: the next one's order
    float lastStep = 0.02f;
    int movingCount = 0;
    int restingLeavesSeen = 0;  ///< leaves of the broadphase's tree of resting objects last step
    int restingLeavesAtRebuild = 0;
    int restingGrowth = 0;  ///< leaves that joined that tree since it was last rebuilt
    int restingAge = 0;     ///< steps since it was last rebuilt
    RestingTreeBuilder restingBuilder;

    std::vector<PairRecord> records;
    std::vector<PairRecord> triggerHits;  ///< trigger pairs found overlapping in this step's collision pass
    std::vector<Touch> overlaps;          ///< sorted by (a, b)
    std::vector<Touch> contacts;          ///< sorted by (a, b)
    std::vector<Touch> scratchTouches;
    std::vector<PendingEvent> events;
    std::vector<ContactPoint> contactBuffer;
    std::vector<class Component*> receivers;
    Collision collisionReport;                ///< filled for each collision callback in turn
    std::vector<const btDbvtNode*> rayStack;  ///< kept between searches so that they allocate nothing
    std::vector<NearbyObject> batchNearby;    ///< what a batch of rays can meet, kept likewise
    /// The static colliders around where a body's batches of rays (a car's sensors) were cast
    /// lately, with the mask and trigger rule they were gathered for, as of `version`: the
    /// batches of the next frames, a little further on, find theirs among these. What a region
    /// holds depends on its reach alone, never on whose it is: one a body left behind is only
    /// taken over.
    struct BatchStatics {
        uint64_t version = ~0ull;  ///< staticsVersion when gathered
        unsigned mask = 0;
        bool withTriggers = false;
        btDbvtVolume reach;
        std::vector<NearbyObject> statics;  ///< in the order of ties
    };
    std::vector<BatchStatics> batchStatics;  ///< by body slot
    btManifoldArray pairManifolds;           ///< a pair's manifolds, kept for the near callback
    bool dispatching = false;

    bool layersCollide(int a, int b) const {
        return a >= 0 && b >= 0 && a < layers::Count && b < layers::Count && (layerMatrix[a] >> b & 1u);
    }
    bool pairAllowed(const ObjectInfo& a, const ObjectInfo& b) const;

    // Registration.
    BodyProxy* findBody(GameObject& object, const Rigidbody* skip) const;
    void attachCollider(ColliderProxy& proxy, BodyProxy* body);
    void detachCollider(ColliderProxy& proxy);
    void makeStandalone(ColliderProxy& proxy);
    void rebuildCompound(BodyProxy& body);
    void updateMassProperties(BodyProxy& body);
    void addObject(btRigidBody& object, const ObjectInfo& info);
    void removeObject(btRigidBody& object);
    void readdObject(btRigidBody& object);
    void purgeTouches(const ObjectInfo* info, const Collider* collider);
    std::vector<ColliderProxy*> looseColliders;  ///< moving colliders without a body that are not tracked
    bool looseStale = true;
    /// Counts changes to the static colliders (never moved, without a body): one came or went,
    /// changed layer or was moved for the first time. What was found of them before is stale.
    uint64_t staticsVersion = 0;
    /// The static colliders for rays and box searches, as of `staticGridVersion`.
    StaticGrid staticGrid;
    uint64_t staticGridVersion = ~0ull;
    std::vector<StaticGrid::Entry> staticEntries;  ///< kept for its room
    /// The grid of the static colliders as they stand, built again after they changed.
    StaticGrid& statics();
    /// The objects that may move, with their boxes as they stand: bodies (each followed by the
    /// triggers riding on it), then the moving colliders Bullet keeps. Listed again after anything
    /// that may move or change a box of theirs: a sync, a step, a body moved by hand, an object
    /// coming, going or joining again. Rays in between (a frame's sensors, a step's wheels) read
    /// the list instead of following each body to its box.
    /// With `triggers` false, the same without the triggers (what rays that skip triggers meet).
    const std::vector<MovingObject>& movingObjects(bool triggers);
    void movedSinceList() { ++movingVersion; }
    std::vector<MovingObject> movingList;
    std::vector<MovingObject> movingSolids;
    uint64_t movingVersion = 0;
    uint64_t movingListVersion = ~0ull;
    /// A collider came, went, joined a body or left one: the lists made from them are out of date.
    void collidersChanged() {
        movedSinceList();
        triggersStale = true;
        watchedStale = true;
        looseStale = true;
        ++staticsVersion;
    }
    /// True for a collider moved by its transform that the mover list can stand in for.
    bool trackable(const ColliderProxy& proxy) const;
    void startTracking(ColliderProxy& proxy);
    void stopTracking(ColliderProxy& proxy);
    /// A tracked mover follows its object: the new placement and box, its Bullet object left as it was.
    void moveMover(ColliderProxy& proxy, const Transform& t);
    /// The shape's box and offset for a new rotation or scale of a tracked mover.
    void turnMover(ColliderProxy& proxy, const Transform& t);
    /// Brings a tracked mover's Bullet object to where the mover stands, for a test against it.
    void placeMover(ColliderProxy& proxy);
    btDbvtVolume moverBox(const ColliderProxy& proxy) const;
    void rebuildRig(BodyProxy& body);
    static void beforeSubstep(btDynamicsWorld* world, btScalar dt);

    // Stepping.
    void sync();
    void syncBody(BodyProxy& body);
    /// What a sync does for one body: its layer, its rig, its place.
    void followBody(BodyProxy& body);
    /// Gives each body's object its mark (see bodyMarks), after the watched colliders' and groups'.
    void markBodies();
    /// Follows the bodies whose marks are set and those followed every sync, in list order.
    void syncMarkedBodies();
    /// Clears the mark of a body whose move the world made itself and has already followed.
    void unmarkBody(const BodyProxy& body, const Transform& t);
    /// The body's wheels changed: its rig is made again at the next sync.
    void rigChanged(BodyProxy& body) {
        body.rigDirty = true;
        bodiesStale = true;
    }
    /// Follows a collider without a body after its object (the collider's own) moved or changed layer.
    void syncCollider(ColliderProxy& proxy, const GameObject& object);
    void rebuildWatched();
    /// Gives the objects above the watched colliders their marks, after the colliders' own.
    void markGroups();
    /// Follows the watched colliders whose objects set their marks, and those below marked groups.
    void syncMarked();
    /// Sets the marks of the watched colliders on `t`'s object and below it, as a move of them.
    void markBelow(const Transform& t);
    /// Follows the watched collider at `index` if its object moved or changed layer.
    void syncWatched(std::size_t index);
    /// syncWatched for each watched collider, in list order.
    void syncAll();
    void placeFollower(ColliderProxy& proxy, const BodyProxy& body);
    /// Puts into Bullet's world the tracked movers a simulated body could touch this step, and
    /// takes out those no body has come near for a while.
    void engageMovers(float dt);
    void engage(ColliderProxy& mover);
    /// Trigger overlaps of tracked movers, tested here since Bullet does not see them.
    void testMoverTriggers();
    const std::vector<ColliderProxy*>& triggerObjects();
    void addTriggerHit(ObjectInfo* a, ObjectInfo* b, int childA, int childB);
    void pushWheels(BodyProxy& body, float dt);
    void readBack(float dt);
    void readWheels(BodyProxy& body, float dt);
    void tidyRestingTree();
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    bool testTriggerPair(const btBroadphasePair& pair);
    /// True for a pair whose boxes are apart and whose algorithm holds no manifold: Bullet's
    /// pass over it would change nothing.
    bool idlePair(btBroadphasePair& pair);
    /// True when the algorithm of `pair` (which must have one) holds no contact manifold; noted on
    /// the pair, so that a pair left idle step after step is not asked again (see nearCallback).
    /// Inline: most pairs of a step are asked, and most have the note.
    bool manifoldFree(btBroadphasePair& pair) {
        // Only Bullet's pass over a pair makes manifolds for it (its algorithm is made there too),
        // and every pass goes through nearCallback, which forgets the note: a pair found without
        // one and left alone since has none still. Bullet makes a new pair with the note at zero
        // and leaves it alone (a field Bullet's tree broadphase and pair cache do not use); a pair
        // moved in the cache's array takes it along.
        if (rememberManifoldFree && pair.m_internalTmpValue == kNoManifold)
            return true;
        return askManifoldFree(pair);
    }
    /// manifoldFree asking the pair's algorithm, and noting the answer when it has none.
    bool askManifoldFree(btBroadphasePair& pair);
    /// The note on a pair (its m_internalTmpValue) that its algorithm holds no manifold.
    static constexpr int kNoManifold = 0x6e6f6d;
    /// False only for tests: every pair's manifolds are asked for every step, as before the note.
    bool rememberManifoldFree = true;
    void collectTouches();
    void queueCollision(const Touch& touch, std::size_t firstRecord, std::size_t endRecord);
    void dispatch();

    // Queries.
    /// Closest hit between two points that the mask and trigger rule let through, skipping
    /// `exclude` and whatever the start point lies inside.
    /// `among`, when given, holds every object the ray can meet, gathered by collectNearby with
    /// the same mask, trigger rule and `exclude`.
    bool castRay(const btVector3& from, const btVector3& to, unsigned mask, TriggerQuery triggers,
                 const btCollisionObject* exclude, RayResult& out,
                 const std::vector<NearbyObject>* among = nullptr);
    /// castRay among what a car's wheel rays gathered, with the same mask, trigger rule and `exclude`;
    /// `lane`, when not -1, is the ray's lane among those the gathering found every box's
    /// verdict for (Surroundings::verdicts).
    bool castRay(const btVector3& from, const btVector3& to, unsigned mask, TriggerQuery triggers,
                 const btCollisionObject* exclude, RayResult& out, const Surroundings& among, int lane = -1);
    /// Appends the objects whose boxes meet `box` (broadphase leaves and tracked movers) that a
    /// ray with layer mask `mask` and trigger rule `triggers` skipping `exclude` can report:
    /// the rest would be met by every ray of the batch and dropped by each. They come in the
    /// order of ties, the order a lone ray meets them in: what may move (as collectMoving
    /// finds it), the static colliders in the order they were registered, the tracked movers.
    void collectNearby(const btDbvtVolume& box, unsigned mask, TriggerQuery triggers,
                       const btCollisionObject* exclude, std::vector<NearbyObject>& out);
    /// collectNearby for a batch of rays cast from body `own` (a car's sensors), the same objects
    /// in the same order, the static colliders taken from the body's region while `box` lies
    /// within it (gathered again around `box` when it does not).
    void collectNearbyFor(const BodyProxy& own, const btDbvtVolume& box, unsigned mask, TriggerQuery triggers,
                          const btCollisionObject* exclude, std::vector<NearbyObject>& out);
    /// collectNearby split in three, in the order it meets them: the objects that may move
    /// (bodies, what rides on them, moving colliders Bullet keeps), the static colliders, and
    /// the tracked movers. Each appends what a ray with the given mask, trigger rule and
    /// `exclude` can report, with the box the broadphase holds for it.
    void collectMoving(const btDbvtVolume& box, unsigned mask, TriggerQuery triggers,
                       const btCollisionObject* exclude, std::vector<NearbyObject>& out);
    void collectStatics(const btDbvtVolume& box, unsigned mask, TriggerQuery triggers,
                        const btCollisionObject* exclude, std::vector<NearbyObject>& out);
    void collectMovers(const btDbvtVolume& box, unsigned mask, TriggerQuery triggers,
                       const btCollisionObject* exclude, std::vector<NearbyObject>& out);
    void rebuildLoose();
    Collider* colliderOf(const ObjectInfo& info, int child) const;
    bool startsInside(const btCollisionObject& object, int child, const btVector3& point) const;
    uint32_t collisionMaskOf(int layer) const {
        return layer >= 0 && layer < layers::Count ? layerMatrix[layer] : 0;
    }
};

/// Poses of a body's object from its Bullet transform and back.
btTransform bodyTransformOf(const BodyProxy& body);
/// Where a collider without a body stands: its object's placement with the shape's offset `centre`.
btTransform colliderPlacement(const Transform& t, const glm::vec3& centre);
glm::vec3 velocityOf(const ObjectInfo& info);

}  // namespace tv::physics_detail
