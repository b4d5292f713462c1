// A box kept inline must leave Bullet's tree broadphase as Bullet's own setAabb leaves it: the
// same boxes, leaves, rounds and lists of moved proxies, the same counts, and the same pairs in
// the same order, step after step, for boxes that creep, leave their leaves, teleport, stop and
// rest, and start again.
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/broadphase_box.hpp"

namespace tv::testing {
namespace {

using physics_detail::moveBroadphaseBox;

constexpr int kProxies = 24;
constexpr int kSteps = 400;

/// A broadphase of its own with proxies for `kProxies` boxes along a road, as the world keeps one.
struct Broadphase {
    btDbvtBroadphase tree;
    std::vector<btBroadphaseProxy*> proxies;
    std::vector<int> owners;  ///< the index a proxy's client pointer stands for

    Broadphase() {
        tree.setVelocityPrediction(2.0f);
        owners.resize(kProxies);
        for (int i = 0; i < kProxies; ++i) {
            owners[static_cast<std::size_t>(i)] = i;
            const btVector3 at(static_cast<btScalar>(i % 6) * 3, 0, static_cast<btScalar>(i) * 4);
            proxies.push_back(tree.createProxy(at - btVector3(1, 1, 2), at + btVector3(1, 1, 2), 0,
                                               &owners[static_cast<std::size_t>(i)], 1, -1, nullptr));
        }
    }
    ~Broadphase() {
        for (btBroadphaseProxy* p : proxies)
            tree.destroyProxy(p, nullptr);
    }
};

int ownerOf(const btBroadphaseProxy* proxy) {
    return *static_cast<const int*>(proxy->m_clientObject);
}

bool sameBox(const btVector3& a, const btVector3& b) {
    return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
}

/// Everything of the two broadphases that a later step, a query or a pair could depend on.
void expectSame(Broadphase& bullets, Broadphase& ours, int step) {
    SCOPED_TRACE(step);
    ASSERT_EQ(bullets.tree.m_updates_call, ours.tree.m_updates_call);
    ASSERT_EQ(bullets.tree.m_updates_done, ours.tree.m_updates_done);
    ASSERT_EQ(bullets.tree.m_needcleanup, ours.tree.m_needcleanup);
    ASSERT_EQ(bullets.tree.m_stageCurrent, ours.tree.m_stageCurrent);
    for (int i = 0; i < kProxies; ++i) {
        const auto& a = *static_cast<btDbvtProxy*>(bullets.proxies[static_cast<std::size_t>(i)]);
        const auto& b = *static_cast<btDbvtProxy*>(ours.proxies[static_cast<std::size_t>(i)]);
        ASSERT_TRUE(sameBox(a.m_aabbMin, b.m_aabbMin) && sameBox(a.m_aabbMax, b.m_aabbMax)) << "proxy " << i;
        ASSERT_TRUE(sameBox(a.leaf->volume.Mins(), b.leaf->volume.Mins()) &&
                    sameBox(a.leaf->volume.Maxs(), b.leaf->volume.Maxs()))
            << "leaf of proxy " << i;
        ASSERT_EQ(a.stage, b.stage) << "proxy " << i;
    }
    // The lists of each round, in order: the order proxies go to rest in shapes the resting tree.
    for (int stage = 0; stage <= btDbvtBroadphase::STAGECOUNT; ++stage) {
        const btDbvtProxy* a = bullets.tree.m_stageRoots[stage];
        const btDbvtProxy* b = ours.tree.m_stageRoots[stage];
        for (; a && b; a = a->links[1], b = b->links[1]) {
            ASSERT_EQ(ownerOf(a), ownerOf(b)) << "round " << stage;
            ASSERT_EQ(a->links[0] ? ownerOf(a->links[0]) : -1, b->links[0] ? ownerOf(b->links[0]) : -1);
        }
        ASSERT_EQ(a, nullptr) << "round " << stage;
        ASSERT_EQ(b, nullptr) << "round " << stage;
    }
    const btBroadphasePairArray& pa = bullets.tree.getOverlappingPairCache()->getOverlappingPairArray();
    const btBroadphasePairArray& pb = ours.tree.getOverlappingPairCache()->getOverlappingPairArray();
    ASSERT_EQ(pa.size(), pb.size());
    for (int k = 0; k < pa.size(); ++k) {
        ASSERT_EQ(ownerOf(pa[k].m_pProxy0), ownerOf(pb[k].m_pProxy0)) << "pair " << k;
        ASSERT_EQ(ownerOf(pa[k].m_pProxy1), ownerOf(pb[k].m_pProxy1)) << "pair " << k;
    }
}

TEST(BroadphaseBox, KeptInlineLeavesTheBroadphaseAsBulletsSetAabb) {
    Broadphase bullets, ours;
    std::mt19937 random(17);
    std::uniform_real_distribution<float> unit(0, 1), wobble(-0.02f, 0.02f);
    std::vector<btVector3> at(kProxies), speed(kProxies);
    for (int i = 0; i < kProxies; ++i) {
        at[static_cast<std::size_t>(i)] =
            btVector3(static_cast<btScalar>(i % 6) * 3, 0, static_cast<btScalar>(i) * 4);
        speed[static_cast<std::size_t>(i)] = btVector3(0, 0, 0.05f + 0.5f * unit(random));
    }
    int inline_kept = 0, through_bullet = 0;
    for (int step = 0; step < kSteps; ++step) {
        for (int i = 0; i < kProxies; ++i) {
            const auto slot = static_cast<std::size_t>(i);
            // A few stand still for a while (and go to rest), one in a while teleports, the rest
            // creep along with a little wobble, some of them backwards for a stretch.
            if ((i + step / 40) % 7 == 0)
                continue;
            if (unit(random) < 0.01f)
                at[slot] += btVector3(40 * unit(random) - 20, 0, 60 * unit(random) - 30);
            const btScalar way = (step / 90 + i) % 5 == 0 ? -1.0f : 1.0f;
            at[slot] += speed[slot] * way + btVector3(wobble(random), wobble(random), 0);
            const btVector3 half(1 + wobble(random), 1, 2);
            const btVector3 low = at[slot] - half, high = at[slot] + half;
            const auto* proxy = static_cast<const btDbvtProxy*>(ours.proxies[slot]);
            if (proxy->stage != btDbvtBroadphase::STAGECOUNT &&
                proxy->leaf->volume.Contain(btDbvtVolume::FromMM(low, high)))
                ++inline_kept;
            else
                ++through_bullet;
            bullets.tree.setAabb(bullets.proxies[slot], low, high, nullptr);
            moveBroadphaseBox(ours.tree, *ours.proxies[slot], low, high, nullptr);
        }
        ASSERT_NO_FATAL_FAILURE(expectSame(bullets, ours, step));
        bullets.tree.calculateOverlappingPairs(nullptr);
        ours.tree.calculateOverlappingPairs(nullptr);
        ASSERT_NO_FATAL_FAILURE(expectSame(bullets, ours, step));
    }
    // The scene takes both ways many times.
    EXPECT_GT(inline_kept, kSteps * 4);
    EXPECT_GT(through_bullet, kSteps);
}

TEST(BroadphaseBox, ANonsenseBoxGoesThroughBullet) {
    Broadphase bullets, ours;
    const btScalar nan = std::numeric_limits<btScalar>::quiet_NaN();
    const btVector3 low(nan, 0, 0), high(1, 1, 1);
    bullets.tree.setAabb(bullets.proxies[0], low, high, nullptr);
    moveBroadphaseBox(ours.tree, *ours.proxies[0], low, high, nullptr);
    EXPECT_EQ(bullets.tree.m_updates_done, ours.tree.m_updates_done);
    EXPECT_EQ(bullets.tree.m_updates_call, ours.tree.m_updates_call);
    EXPECT_EQ(static_cast<btDbvtProxy*>(bullets.proxies[0])->stage,
              static_cast<btDbvtProxy*>(ours.proxies[0])->stage);
}

}  // namespace
}  // namespace tv::testing
