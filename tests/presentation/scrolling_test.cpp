// The scrolling surfaces: the shader clock "_EnvTimer" and the sliding texture offset, each on its
// object's own material.
#include "platform/core/material.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "presentation/SetScrollSpeed.hpp"
#include "presentation/textureMoving.hpp"
#include "support/game_fixture.hpp"

namespace tv::testing {
namespace {

// Runs each scrolling component on one of two road pieces that begin with the same material, then
// compares the pieces: the values must change on the first and stay untouched on the second.
// `SetScrollSpeed` adds up game time frame by frame, so its value depends on what has run so far.
// `textureMoving` works its offset out from the physics clock, so stopping it loses no time.
// `buildRoad` serves both and loads a new scene for each test.
class ScrollTest : public GameTest {
  protected:
    /// Two road pieces sharing one material; the first carries the component.
    template <class C>
    C& buildRoad() {
        C* component = nullptr;
        load("Level", [&](Scene& s) {
            auto shared = std::make_shared<Material>("road");
            GameObject& piece = s.createObject("Piece");
            first = &piece.addComponent<MeshRenderer>(kNoMeshAsset, shared);
            component = &piece.addComponent<C>();
            second = &s.createObject("Other").addComponent<MeshRenderer>(kNoMeshAsset, shared);
        });
        return *component;
    }
    MeshRenderer* first = nullptr;
    MeshRenderer* second = nullptr;
};

TEST_F(ScrollTest, TheShaderClockRunsAtItsSpeedOnTheObjectsOwnMaterialOnly) {
    SetScrollSpeed& clock = buildRoad<SetScrollSpeed>();
    clock.speed = 1.5f;
    step(2);
    // The fallback of -99 shows up if the property was never written; otherwise 1.5 × 2 s gives 3.
    EXPECT_NEAR(first->material().getFloat("_EnvTimer", -99), 3, 1e-4);
    EXPECT_NEAR(clock.clock(), 3, 1e-4);
    EXPECT_FALSE(second->sharedMaterial()->hasFloat("_EnvTimer")) << "the other piece keeps its clock";
}

TEST_F(ScrollTest, AFlippedClockFallsBelowZeroAndKeepsFallingWithoutEverWrapping) {
    SetScrollSpeed& clock = buildRoad<SetScrollSpeed>();
    clock.speed = 2;
    clock.flipDirection = true;
    step(1);
    EXPECT_NEAR(first->material().getFloat("_EnvTimer"), -2, 1e-4);
    step(1);
    EXPECT_NEAR(first->material().getFloat("_EnvTimer"), -4, 1e-4);
    step(120);
    // 1 + 1 + 120 seconds at -2 make -244. The tolerance is wider here because many small frame
    // times have been added up.
    EXPECT_NEAR(first->material().getFloat("_EnvTimer"), -244, 0.05);
    clock.Main();  // a harmless handler
    EXPECT_NEAR(clock.clock(), -244, 0.05);
}

TEST_F(ScrollTest, TheClockStandsWhileTheGameIsFrozen) {
    SetScrollSpeed& clock = buildRoad<SetScrollSpeed>();
    clock.speed = 1;
    step(1);
    // With game time frozen the frames still run but add nothing, so the value stays at 1.
    engine.setTimeScale(0);
    step(1);
    EXPECT_NEAR(first->material().getFloat("_EnvTimer"), 1, 1e-4);
}

TEST_F(ScrollTest, TheTextureFollowsGameTimeEachPhysicsStepAndATriggerStopsAndRestartsIt) {
    textureMoving& belt = buildRoad<textureMoving>();
    EXPECT_EQ(belt.horizontalScrollSpeed, 0.25f);
    EXPECT_EQ(belt.verticalScrollSpeed, 0.25f);
    belt.verticalScrollSpeed = -1;
    step(2);
    // The offsets are checked against the engine's own physics time rather than 2, because that
    // clock moves in whole steps and may trail the frames slightly.
    const double t = engine.time().fixedTime;
    EXPECT_NEAR(t, 2, 0.021);
    // A copy, so it still holds the place of the stop when it is compared below.
    glm::vec2 offset = first->material().textureOffset;
    EXPECT_NEAR(offset.x, t * 0.25, 1e-5);
    EXPECT_NEAR(offset.y, -t, 1e-5);
    EXPECT_EQ(second->sharedMaterial()->textureOffset, glm::vec2(0)) << "the other piece stands";

    // The same call stops a running belt and restarts a stopped one.
    belt.DoActivateTrigger();
    EXPECT_FALSE(belt.scrolling());
    step(1);
    EXPECT_EQ(first->material().textureOffset, offset) << "stopped where it was";

    belt.DoActivateTrigger();
    step(0.1f);
    // At about 3.1 s the offset is near 3.1 × 0.25 = 0.775. Resumed from the stop it would be only
    // about 0.5 + 0.025, so the texture jumps ahead on restarting.
    offset = first->material().textureOffset;
    EXPECT_NEAR(offset.x, engine.time().fixedTime * 0.25, 1e-5)
        << "back on the clock, not resumed from the stop";
}

TEST_F(ScrollTest, WithoutARendererBothRunWithNothingToWriteTo) {
    textureMoving* belt = nullptr;
    SetScrollSpeed* clock = nullptr;
    load("Level", [&](Scene& s) {
        // Two separate objects that merely share a name, each with one component and no renderer.
        belt = &s.createObject("Bare").addComponent<textureMoving>();
        clock = &s.createObject("Bare").addComponent<SetScrollSpeed>();
        clock->speed = 1;
    });
    step(1);
    EXPECT_NEAR(clock->clock(), 1, 1e-4);  // it counts, with nothing to write to
    EXPECT_TRUE(belt->scrolling());
}

}  // namespace
}  // namespace tv::testing
