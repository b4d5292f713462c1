// The headless half of a frame: the draw list, the camera's conventions, culling and batching,
// and the null device that plans frames exactly as the window's renderer does.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "allocation_probe.hpp"
#include "content/prop_builders.hpp"
#include "content/prop_meshes.hpp"
#include "platform/core/math.hpp"
#include "platform/render/batch_planner.hpp"
#include "platform/render/camera_math.hpp"
#include "platform/render/null_render_device.hpp"
#include "platform/render/ui_mesher.hpp"

namespace tv {
namespace {

// The frame number only shifts the meshes in z. The number of entries and the texts stay the same,
// so a refill needs exactly the storage of the fill before it.
void fillFrame(DrawList& list, int frame) {
    for (int i = 0; i < 300; ++i)
        list.addMesh(1 + i % 3, glm::translate(glm::mat4(1), glm::vec3(i, 0, 10 + frame)), SurfaceParams{});
    for (int i = 0; i < 50; ++i)
        list.addParticle({{0, 0, i}, 0.3f, {1, 0.5f, 0, 1}});
    for (int i = 0; i < 20; ++i) {
        UiQuad quad;
        quad.rect = {10.0f * i, 0, 10, 10};
        list.addQuad(quad);
        list.addText("Total Pionts : 12345", UiTextStyle{});
    }
    list.addWorldText("Checkpoint ahead", {0, 2, 30}, 1, {1, 1, 1, 1});
}

TEST(DrawList, RefillingAfterClearDoesNotAllocate) {
    DrawList list;
    fillFrame(list, 0);
    // The first fill is left out of the probes because it has to grow the storage; its size is
    // then the mark that later frames may not pass.
    const std::size_t capacity = list.capacityBytes();
    ASSERT_EQ(list.texts().size(), 20u);
    EXPECT_EQ(list.textOf(list.texts()[7]), "Total Pionts : 12345");
    EXPECT_EQ(list.textOf(list.worldTexts()[0]), "Checkpoint ahead");
    for (int frame = 1; frame < 5; ++frame) {
        // A new probe for each frame starts from the current counter, so a failure names the frame
        // that allocated. It covers clear() as well as the refill.
        test::AllocationProbe probe;
        list.clear();
        fillFrame(list, frame);
        EXPECT_EQ(probe.count(), 0u) << "frame " << frame;
    }
    EXPECT_EQ(list.capacityBytes(), capacity);
    EXPECT_EQ(list.meshes().size(), 300u);
}

// Empty input is dropped when it is added, so the lists stay empty and later stages get no entry
// without a mesh or without characters.
TEST(DrawList, IgnoresEmptyMeshesAndTexts) {
    DrawList list;
    list.addMesh(kNoMesh, glm::mat4(1), SurfaceParams{});
    list.addText("", UiTextStyle{});
    list.addWorldText("", {0, 0, 0}, 1, {1, 1, 1, 1});
    EXPECT_TRUE(list.meshes().empty());
    EXPECT_TRUE(list.texts().empty());
    EXPECT_TRUE(list.worldTexts().empty());
}

// Where a world point lands in normalised device coordinates (x right, y up).
glm::vec3 project(const CameraView& camera, const glm::vec3& world, float* w = nullptr) {
    const glm::vec4 clip = projectionMatrix(camera, 16.0f / 9) * viewMatrix(camera) * glm::vec4(world, 1);
    // Dividing by w loses its sign: a point behind the camera has a negative w, yet its quotient
    // can land inside the visible range. A caller that needs to tell front from back therefore
    // reads w.
    if (w)
        *w = clip.w;
    return glm::vec3(clip) / clip.w;
}

TEST(CameraMath, LooksAlongPlusZWithPlusXOnTheRight) {
    CameraView camera;
    camera.position = {0, 0, 0};
    float w = 0;
    EXPECT_GT(project(camera, {2, 0, 10}).x, 0.1f);
    EXPECT_GT(project(camera, {0, 2, 10}).y, 0.1f);
    const glm::vec3 ahead = project(camera, {0, 0, 10}, &w);
    EXPECT_NEAR(ahead.x, 0, 1e-5f);
    EXPECT_GT(w, 0);
    // OpenGL's depth range runs from -1 to 1, so a point between the near and far planes has to
    // fall strictly inside it.
    EXPECT_TRUE(ahead.z > -1 && ahead.z < 1);
    project(camera, {0, 0, -10}, &w);
    EXPECT_LT(w, 0) << "behind the camera";
    // Heading 90 looks along +x; its right is -z.
    camera.rotation = eulerToQuat({0, 90, 0});
    EXPECT_NEAR(project(camera, {10, 0, 0}).x, 0, 1e-5f);
    EXPECT_GT(project(camera, {10, 0, -2}).x, 0.1f);
}

TEST(CameraMath, FrustumKeepsWhatTouchesTheViewAndDropsTheRest) {
    CameraView camera;
    camera.position = {0, 0, 0};
    camera.farPlane = 100;
    // The planes come from projection times view, so the spheres below are given in world space.
    // Passing the projection alone would test them in camera space.
    const Frustum frustum(projectionMatrix(camera, 16.0f / 9) * viewMatrix(camera));
    EXPECT_TRUE(frustum.intersectsSphere({0, 0, 10}, 1));
    EXPECT_FALSE(frustum.intersectsSphere({0, 0, -10}, 1));
    // The centre lies half a unit behind the camera, but radius 1 carries the sphere half a unit
    // in front of it. A test of the centre alone would drop it.
    EXPECT_TRUE(frustum.intersectsSphere({0, 0, -0.5f}, 1)) << "straddles the near plane";
    // The nearest point is at 120 - 5 = 115, still beyond the far plane at 100.
    EXPECT_FALSE(frustum.intersectsSphere({0, 0, 120}, 5)) << "past the far plane";
    EXPECT_FALSE(frustum.intersectsSphere({40, 0, 10}, 1)) << "far off to the side";
    EXPECT_TRUE(frustum.intersectsSphere({40, 0, 10}, 30)) << "big enough to reach in";
}

// Plans are made from hand-written mesh bounds and instances, so neither a window nor uploaded
// geometry is needed. Tests fill instances_ with add(), call plan() and then read the batches
// together with order().
class BatchPlannerTest : public testing::Test {
  protected:
    void SetUp() override {
        camera_.position = {0, 0, 0};
        // The view is worked out from the camera here, so a test that changes camera_ afterwards
        // has to build it again before planning.
        view_ = ViewVolume::of(camera_, {1280, 720});
        MeshInfo unit;
        unit.bounds.min = glm::vec3(-0.5f);
        unit.bounds.max = glm::vec3(0.5f);
        // The vector is indexed by mesh id. Slot 0 is an empty entry that makes the usable ids
        // start at 1, and an id past the end counts as unknown.
        meshes_ = {MeshInfo{}, unit, unit};  // meshes 1 and 2
    }
    // Instances sit on the camera's axis, so z alone decides whether and how large they are seen.
    // An alpha below 1 makes the instance see-through for the planner.
    void add(MeshId mesh, TextureId texture, float z, float alpha = 1) {
        SurfaceParams surface;
        surface.texture = texture;
        surface.color.a = alpha;
        instances_.push_back({mesh, glm::translate(glm::mat4(1), glm::vec3(0, 0, z)), surface});
    }
    CameraView camera_;
    ViewVolume view_;
    std::vector<MeshInfo> meshes_;
    std::vector<MeshInstance> instances_;
    BatchPlanner planner_;
};

TEST_F(BatchPlannerTest, GroupsByMeshAndTextureWithSeeThroughLast) {
    // Interleaved on purpose: grouping must not depend on the order things were added.
    for (int i = 0; i < 12; ++i)
        add(1 + i % 2, (i / 2) % 2 ? 7 : 0, 5.0f + i);
    // The loop yields four pairs, mesh 1 or 2 with texture 0 or 7, three instances each. These two
    // repeat the mesh and texture of opaque ones but are see-through, so they need batches of
    // their own: 4 + 2 = 6.
    add(1, 0, 30, 0.5f);
    add(2, 0, 31, 0.5f);
    planner_.plan(instances_, view_, meshes_);
    const auto batches = planner_.batches();
    ASSERT_EQ(batches.size(), 6u);
    // Batches must tile order() without gap or overlap: each one starts where the previous ended,
    // and the final sum has to equal the number of instances.
    uint32_t covered = 0;
    for (std::size_t b = 0; b < batches.size(); ++b) {
        EXPECT_EQ(batches[b].first, covered);
        for (uint32_t k = 0; k < batches[b].count; ++k) {
            // order() holds indices into instances_, so a batch position is translated through it;
            // the instances themselves are not moved.
            const MeshInstance& m = instances_[planner_.order()[batches[b].first + k]];
            EXPECT_EQ(m.mesh, batches[b].mesh);
            EXPECT_EQ(m.surface.texture, batches[b].texture);
            EXPECT_EQ(m.surface.color.a < 1, batches[b].transparent);
        }
        covered += batches[b].count;
        if (b > 0) {
            // false compares less than true, so once a see-through batch has appeared no opaque
            // one may follow.
            EXPECT_LE(batches[b - 1].transparent, batches[b].transparent) << "opaque first";
        }
    }
    EXPECT_EQ(covered, instances_.size());
}

TEST_F(BatchPlannerTest, DropsUnseenAndUnknownMeshesCountingTheCulled) {
    add(1, 0, 10);
    add(1, 0, -10);  // behind
    add(9, 0, 10);   // never uploaded
    // The scale applies before the translation, so the centre stays at z = -3 and the cube spans
    // -8 to 2. Its front part is in view although its centre is behind the camera.
    instances_.push_back(
        {2, glm::scale(glm::translate(glm::mat4(1), {0, 0, -3}), glm::vec3(10)), {}});  // big, reaches in
    planner_.plan(instances_, view_, meshes_);
    EXPECT_EQ(planner_.order().size(), 2u);
    // Only the instance behind the camera counts as culled; the one with the unknown mesh is left
    // out of both numbers.
    EXPECT_EQ(planner_.culledCount(), 1u);
}

TEST_F(BatchPlannerTest, DrawsSmallMeshesFirstSoTheGroundIsShadedLast) {
    // The larger mesh has the lower id and is added first, so neither id order nor insertion order
    // could give the expected result.
    meshes_[1].bounds.max = glm::vec3(50);  // mesh 1 is the big one now
    add(1, 0, 20);
    add(2, 0, 20);
    planner_.plan(instances_, view_, meshes_);
    ASSERT_EQ(planner_.batches().size(), 2u);
    EXPECT_EQ(planner_.batches()[0].mesh, 2u);
    EXPECT_EQ(planner_.batches()[1].mesh, 1u);
}

TEST_F(BatchPlannerTest, FarMeshesUseTheirStandInAndSpecksAreDropped) {
    MeshInfo low = meshes_[1];
    low.triangles = 2;
    meshes_.push_back(low);  // mesh 3 stands in for mesh 1
    meshes_[1].lowDetail = 3;
    meshes_[1].lowDetailBelowPixels = 10;
    // The unit cube's radius is 0.87; on a 720-pixel-high view it spans 10 pixels of radius at
    // about 54 units and half a pixel at about 1080.
    add(1, 0, 20);
    // The radius in pixels is about 540 / distance: 27 at 20 units, 2.7 at 200 and 0.39 at 1400.
    // The first stays above the limit of 10, the second falls below it and the third is under half
    // a pixel.
    add(1, 0, 200);
    add(1, 0, 1400);
    add(2, 0, 200);  // no stand-in: drawn as it is
    // With the far plane well beyond 1400 the distant cube is dropped for its size and not for
    // leaving the frustum.
    camera_.farPlane = 5000;
    view_ = ViewVolume::of(camera_, {1280, 720});
    planner_.plan(instances_, view_, meshes_);
    EXPECT_EQ(planner_.culledCount(), 1u) << "smaller than half a pixel";
    EXPECT_EQ(planner_.lowDetailCount(), 1u);
    std::vector<std::pair<MeshId, uint32_t>> drawn;
    for (const MeshBatch& b : planner_.batches())
        for (uint32_t k = 0; k < b.count; ++k)
            drawn.emplace_back(b.mesh, planner_.order()[b.first + k]);
    // Sorting by instance index makes the check independent of batch order. A batch names the mesh
    // really drawn, so instance 1 appears with mesh 3, and index 2 is absent because it was
    // dropped.
    std::sort(drawn.begin(), drawn.end(), [](auto& a, auto& b) { return a.second < b.second; });
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0], std::make_pair(MeshId{1}, 0u));
    EXPECT_EQ(drawn[1], std::make_pair(MeshId{3}, 1u));
    EXPECT_EQ(drawn[2], std::make_pair(MeshId{2}, 3u));
}

TEST(NullRenderDevice, CachesMeshesAndTexturesAndCountsDrawsLikeTheWindow) {
    NullRenderDevice device;
    const MeshId car = device.catalogMesh(propMesh(PropMesh::CarSports));
    EXPECT_NE(car, kNoMesh);
    EXPECT_EQ(device.catalogMesh(propMesh(PropMesh::CarSports)), car) << "made once";
    EXPECT_EQ(device.meshBounds(car).max, buildPropMesh(PropMesh::CarSports).bounds.max);
    EXPECT_EQ(device.uploadMesh(MeshData{}), kNoMesh);
    for (const BuiltInTexture& texture : builtInTextures())
        EXPECT_NE(device.findTexture(texture.name), kNoTexture) << texture.name;
    EXPECT_EQ(device.findTexture("no-such-texture"), kNoTexture);
    const TextureId again = device.uploadTexture("checker", RgbaImage(2, 2));
    EXPECT_EQ(again, device.findTexture("checker")) << "same name replaces, keeps the id";

    DrawList list;
    list.camera.position = {0, 2, -10};
    // Ten rows of ten cars, x from -15 to 12 and z from 0 to 54. Cars at the edges may fall
    // outside the view, so the test checks drawn plus culled and not the drawn number alone.
    for (int i = 0; i < 100; ++i)
        list.addMesh(car, glm::translate(glm::mat4(1), glm::vec3((i % 10) * 3.0f - 15, 0, (i / 10) * 6.0f)),
                     {});
    list.addParticle({});
    device.render(list, {1280, 720});
    EXPECT_EQ(device.stats().meshBatches, 1u);
    EXPECT_EQ(device.stats().meshInstances + device.stats().culledInstances, 100u);
    EXPECT_EQ(device.stats().drawCalls, 1u + 1u + 1u) << "cars, sky, particles";
    // The total is the cars' triangles alone; the sky and the particle add draw calls but nothing
    // here.
    EXPECT_EQ(device.stats().triangles, uint64_t(device.triangleCount(car)) * device.stats().meshInstances);
    EXPECT_TRUE(device.readPixels().empty());
}

TEST(NullRenderDevice, PlanningASteadyFrameDoesNotAllocate) {
    NullRenderDevice device;
    DrawList list;
    const auto fill = [&] {
        list.clear();
        for (int i = 0; i < 200; ++i)
            list.addMesh(device.catalogMesh(propMesh(i % 2 ? PropMesh::CarVan : PropMesh::Wheel)),
                         glm::translate(glm::mat4(1), glm::vec3(i % 20, 0, i / 20 * 5)), {});
        UiTextStyle style;
        style.rect = {0, 0, 200, 100};
        list.addText("Level Complete", style);
        list.addWorldText("GO", {0, 2, 20}, 2, {1, 1, 1, 1});
    };
    fill();
    // The first render lets the device grow its working buffers for this amount of content. The
    // list is refilled before the probe starts, so only the second render is measured.
    device.render(list, {1280, 720});
    fill();
    test::AllocationProbe probe;
    device.render(list, {1280, 720});
    EXPECT_EQ(probe.count(), 0u);
}

}  // namespace
}  // namespace tv
