// A pair found without a contact manifold keeps a note of it until Bullet's pass goes over it
// again, so that the pair callback need not ask its algorithm step after step. With the note or
// without it, bodies that slide over road pieces, leave them, fall onto others and run into a
// barrier and one another must move to the same bits and report the same contacts.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "physics_fixture.hpp"
#include "platform/physics/world_impl.hpp"

namespace tv::testing {
namespace {

/// A row of road pieces with gaps, a barrier, a two-part car pushed along the row and a crate
/// dropped in its way, in an engine of its own.
struct RoadScene {
    Engine engine;
    PhysicsWorld* world = nullptr;
    std::vector<GameObject*> bodies;
    ContactLog* log = nullptr;

    explicit RoadScene(bool rememberManifoldFree) {
        world = &engine.addSubsystem(std::make_unique<PhysicsWorld>());
        world->impl().rememberManifoldFree = rememberManifoldFree;
        engine.loadSceneNow("Road", [&](Scene& scene) {
            for (int i = 0; i < 30; ++i) {
                GameObject& piece = scene.createObject("Piece" + std::to_string(i));
                piece.transform().setPosition(
                    {0, -0.5f - 0.05f * static_cast<float>(i % 3), 3.5f * static_cast<float>(i)});
                piece.addComponent<BoxCollider>(glm::vec3(8, 1, 3));  // a gap of half a unit between pieces
            }
            GameObject& barrier = scene.createObject("Barrier");
            barrier.transform().setPosition({3.5f, 0.5f, 40});
            barrier.addComponent<BoxCollider>(glm::vec3(0.5f, 1, 30));
            GameObject& car = scene.createObject("Car");
            car.transform().setPosition({0, 0.6f, 0});
            car.addComponent<BoxCollider>(glm::vec3(1.8f, 0.6f, 4), glm::vec3(0, 0.3f, 0));
            car.addComponent<BoxCollider>(glm::vec3(1.4f, 0.5f, 2), glm::vec3(0, 0.85f, -0.3f));
            Rigidbody& rb = car.addComponent<Rigidbody>(1200.0f);
            rb.setVelocity({1.2f, 0, 22});
            rb.setAngularVelocity({0, 0.15f, 0});
            log = &car.addComponent<ContactLog>();
            GameObject& crate = scene.createObject("Crate");
            crate.transform().setPosition({0.5f, 4, 30});
            crate.addComponent<BoxCollider>(glm::vec3(1, 1, 1));
            crate.addComponent<Rigidbody>(80.0f);
            bodies = {&car, &crate};
        });
    }

    /// Pairs whose note says their algorithm holds no manifold.
    int notedPairs() {
        const btBroadphasePairArray& pairs = world->impl().world.getPairCache()->getOverlappingPairArray();
        int noted = 0;
        for (int i = 0; i < pairs.size(); ++i)
            noted +=
                pairs[i].m_algorithm && pairs[i].m_internalTmpValue == physics_detail::WorldImpl::kNoManifold;
        return noted;
    }
};

template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(IdlePairs, ANotedPairMovesAndReportsAsOneAskedEveryStep) {
    RoadScene asking(false), noting(true);
    int mostNoted = 0;
    for (int step = 0; step < 300; ++step) {
        asking.engine.runFrame(0.02f);
        noting.engine.runFrame(0.02f);
        mostNoted = std::max(mostNoted, noting.notedPairs());
        for (std::size_t i = 0; i < noting.bodies.size(); ++i) {
            const Transform& a = asking.bodies[i]->transform();
            const Transform& b = noting.bodies[i]->transform();
            ASSERT_TRUE(sameBits(a.position(), b.position()) && sameBits(a.rotation(), b.rotation()))
                << noting.bodies[i]->name() << " after step " << step;
        }
    }
    EXPECT_EQ(noting.log->entries, asking.log->entries);
    // The scene shows what it claims: pairs went idle with the note, and the car met the road,
    // the barrier or the crate along the way.
    EXPECT_GT(mostNoted, 3);
    EXPECT_FALSE(noting.log->entries.empty());
    EXPECT_GT(noting.bodies[0]->transform().position().z, 20.0f);
}

}  // namespace
}  // namespace tv::testing
