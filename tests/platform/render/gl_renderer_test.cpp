// Draws real frames with the OpenGL renderer in a hidden window and checks the pictures. Needs a
// display (CI runs it under xvfb-run with Mesa's software renderer); skipped without one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "content/prop_builders.hpp"
#include "content/prop_meshes.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/gl/gl_renderer.hpp"
#include "platform/render/gl/window.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/scene_renderer.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_system.hpp"
#include "render_test_scene.hpp"

namespace tv {
namespace {

// Window and frame size in pixels. The fixed sample positions in the tests below are worked out
// for it, so changing it means deriving them again.
constexpr glm::ivec2 kSize{640, 360};

// Opening a window is slow, so one window and renderer serve a whole suite through static members,
// while each test gets a fresh draw list. Without a display both pointers stay null and SetUp
// skips the test.
class GlRendererTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!std::getenv("DISPLAY"))
            return;
        WindowOptions options;
        options.width = kSize.x;
        options.height = kSize.y;
        options.hidden = true;
        options.vsync = false;
        // The window comes first because the renderer needs its OpenGL context. If either step
        // fails, the reason stays in error_ and SetUp reports it.
        window_ = Window::open(options, error_).release();
        if (window_)
            renderer_ = GlRenderer::create(error_).release();
    }
    static void TearDownTestSuite() {
        // The renderer goes before the window, since its OpenGL objects live in the window's
        // context.
        delete renderer_;
        delete window_;
        // The parameterised suite inherits these statics and runs the same set-up again, so no
        // pointer to a deleted object may remain.
        renderer_ = nullptr;
        window_ = nullptr;
    }
    void SetUp() override {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display: run under xvfb-run to draw real frames";
        ASSERT_NE(renderer_, nullptr) << error_;
        list_ = DrawList{};
        // Takes any error left over from earlier work, so that the check in TearDown concerns this
        // test alone.
        renderer_->takeGlError();
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when SetUp skipped or failed, and then there may be no
        // renderer.
        if (renderer_) {
            EXPECT_EQ(renderer_->takeGlError(), 0u) << "OpenGL reported an error while drawing";
        }
    }

    // Does not clear list_, so a test drawing several frames has to clear it between them or the
    // entries pile up. Row 0 of the returned image is the top of the picture.
    RgbaImage draw() {
        renderer_->render(list_, kSize);
        return renderer_->readPixels();
    }
    /// A camera at the origin looking along +z, with a plain background.
    void plainView() {
        list_.camera = CameraView{};
        list_.camera.position = {0, 0, 0};
        list_.sky.enabled = false;
        list_.fog.enabled = false;
        list_.background = {0, 0, 0};
    }
    // Full emission makes the cube show its own colour whatever the light, so pixels can be
    // compared with the colour passed in. Fog still acts on it.
    void addGlowingCube(const glm::vec3& at, const glm::vec4& color, float size = 1) {
        SurfaceParams surface;
        surface.color = color;
        surface.emission = 1;
        list_.addMesh(renderer_->catalogMesh(primitives::cube()),
                      glm::scale(glm::translate(glm::mat4(1), at), glm::vec3(size)), surface);
    }

    static Window* window_;
    static GlRenderer* renderer_;
    static std::string error_;
    DrawList list_;
};

Window* GlRendererTest::window_ = nullptr;
GlRenderer* GlRendererTest::renderer_ = nullptr;
std::string GlRendererTest::error_;

TEST_F(GlRendererTest, TheRoadsideSceneIsNeitherBlankNorOneColourAndTheHudStandsOut) {
    // The same scene is drawn without and then with the interface, so a difference inside the HUD
    // regions can only come from the interface.
    test::fillRoadsideScene(list_, *renderer_, false);
    const RgbaImage world = draw();
    ASSERT_EQ(world.width, kSize.x);
    EXPECT_GT(world.distinctColors(0, 0, kSize.x, kSize.y, 400), 300)
        << "a lit, fogged scene has many shades";
    // Sky above, ground below: the two halves differ.
    const glm::vec3 top = world.meanColor(0, 0, kSize.x, 40),
                    bottom = world.meanColor(0, kSize.y - 40, kSize.x, kSize.y);
    EXPECT_GT(glm::length(top - bottom), 20.0f);

    list_.clear();
    test::fillRoadsideScene(list_, *renderer_, true);
    const RgbaImage withHud = draw();
    // Each region is compared on its own, so one missing element fails even when the others are
    // drawn. SCOPED_TRACE adds the region's corner to the failure message.
    for (const UiRect& r : test::hudRegions()) {
        const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
        const int x1 = static_cast<int>(r.x + r.width), y1 = static_cast<int>(r.y + r.height);
        SCOPED_TRACE(testing::Message() << "hud region at " << x0 << "," << y0);
        EXPECT_GT(glm::length(withHud.meanColor(x0, y0, x1, y1) - world.meanColor(x0, y0, x1, y1)), 15.0f);
    }
    // The interface is drawn in few calls: panels, images and all texts share them.
    EXPECT_LE(renderer_->stats().uiDrawCalls, 6u);
    EXPECT_EQ(renderer_->stats().uiQuads, 4u + 9u + 2u) << "four images and a quad per visible glyph";

    const std::filesystem::path shot = std::filesystem::path(testing::TempDir()) / "roadside.png";
    // writePng returns an error text, and an empty one means success.
    ASSERT_EQ(writePng(withHud, shot), "");
    std::ifstream file(shot, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    // A PNG file opens with a non-text byte followed by the letters PNG, hence the comparison from
    // the second byte.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    if (const char* keep = std::getenv("TV_SCREENSHOT_DIR"))
        writePng(withHud, std::filesystem::path(keep) / "roadside.png");
}

struct PlacementCase {
    const char* name;
    float headingDegrees;  // camera turn about y
    glm::vec3 object;      // world position
    // One sign serves both axes because pixel x grows to the right and pixel y grows downwards: up
    // on the screen is negative.
    int expectSide;        // -1 left / top, +1 right / bottom half of the screen
    bool horizontal;       // which axis to check
};

// Takes over the shared window and helpers and adds the table of cases, so each placement runs and
// fails under its own name.
class GlPlacement : public GlRendererTest, public testing::WithParamInterface<PlacementCase> {};

TEST_P(GlPlacement, TheWorldIsLeftHandedAndOutsideFacesSurviveCulling) {
    const PlacementCase& c = GetParam();
    plainView();
    list_.camera.rotation = eulerToQuat({0, c.headingDegrees, 0});
    addGlowingCube(c.object, {1, 0.2f, 0.1f, 1});
    const RgbaImage image = draw();
    // Find the lit pixels' centre.
    glm::dvec2 sum{0};
    int count = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.at(x, y).r > 128) {
                // The cube's red is full and the background black, so a threshold at half
                // brightness picks out the cube's pixels alone.
                sum += glm::dvec2(x, y);
                ++count;
            }
    ASSERT_GT(count, 50) << "the cube is seen from outside, so culling must keep its faces";
    const glm::dvec2 centre = sum / static_cast<double>(count);
    const double along = c.horizontal ? centre.x - kSize.x / 2.0 : centre.y - kSize.y / 2.0;
    // Multiplying by the expected sign turns both directions into one comparison. A cube 3 units
    // aside at depth 10 appears about 94 pixels from the centre, and one 2 units up about 62, so
    // 40 leaves room while a mirrored axis gives a negative value.
    EXPECT_GT(along * c.expectSide, 40.0);
}

INSTANTIATE_TEST_SUITE_P(Views, GlPlacement,
                         testing::Values(PlacementCase{"PlusXIsOnTheRight", 0, {3, 0, 10}, +1, true},
                                         PlacementCase{"MinusXIsOnTheLeft", 0, {-3, 0, 10}, -1, true},
                                         PlacementCase{"PlusYIsUp", 0, {0, 2, 10}, -1, false},
                                         PlacementCase{
                                             "HeadingNinetyLooksAlongPlusX", 90, {10, 0, -3}, +1, true},
                                         PlacementCase{"HeadingNinetyLeftIsPlusZ", 90, {10, 0, 3}, -1, true}),
                         [](const testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

TEST_F(GlRendererTest, RepeatedMeshesAreDrawnInOneCallPerMeshAndTexture) {
    plainView();
    list_.camera.position = {0, 40, -60};
    list_.camera.rotation = eulerToQuat({30, 0, 0});
    // catalogMesh returns the same id for the same prop, which lets all the cars share a batch.
    const MeshId car = renderer_->catalogMesh(propMesh(PropMesh::CarSedan));
    const MeshId wheel = renderer_->catalogMesh(propMesh(PropMesh::Wheel));
    for (int i = 0; i < 200; ++i) {
        const glm::mat4 at =
            glm::translate(glm::mat4(1), glm::vec3((i % 20) * 4.0f - 40, 0, (i / 20) * 8.0f));
        SurfaceParams paint;
        paint.color = {0.2f + 0.004f * i, 0.3f, 0.8f, 1};  // every car its own colour: still one batch
        list_.addMesh(car, at, paint);
        const VehicleLayout layout = carLayout(CarShape::Sedan);
        for (int w = 0; w < layout.wheelCount; ++w)
            list_.addMesh(wheel, glm::translate(at, layout.wheels[w]), SurfaceParams{});
    }
    draw();
    // Car and wheel, each near and as its far stand-in: at most four calls for 1000 instances.
    const RenderStats& stats = renderer_->stats();
    EXPECT_GE(stats.meshBatches, 2u);
    EXPECT_LE(stats.meshBatches, 4u);
    EXPECT_GT(stats.lowDetailInstances, 0u) << "the far rows are small on screen";
    // 200 cars with one body and four wheels each make 1000 instances, and each must be either
    // drawn or culled.
    EXPECT_EQ(stats.meshInstances + stats.culledInstances, 1000u);
    // plainView switched the sky off and the list holds no particles or interface, so nothing but
    // mesh batches can cause a draw call.
    EXPECT_EQ(stats.drawCalls, stats.meshBatches);

    // A second texture on some cars makes exactly one more batch.
    list_.clear();
    SurfaceParams textured;
    textured.texture = renderer_->findTexture("checker");
    for (int i = 0; i < 10; ++i)
        list_.addMesh(car, glm::translate(glm::mat4(1), glm::vec3(i * 4.0f - 20, 0, 20)),
                      i % 2 ? textured : SurfaceParams{});
    draw();
    EXPECT_EQ(renderer_->stats().meshBatches, 2u);
}

TEST_F(GlRendererTest, MotionBlurLeavesATrailOfThePreviousFrames) {
    // Draws four frames with the cube on the left, so that the kept picture settles, then one with
    // it on the right, and returns the red still visible at the old place.
    const auto trailAfterMove = [&](bool blur, float frameSeconds = 1.0f / 60) {
        plainView();
        list_.motionBlur = {blur, 0.8f, frameSeconds};
        for (int frame = 0; frame < 4; ++frame) {
            // Clears the entries only: the camera and blur settings made above have to survive it,
            // as they are not set again inside the loop.
            list_.clear();
            addGlowingCube({-3, 0, 10}, {1, 1, 1, 1}, 2);
            draw();
        }
        list_.clear();
        addGlowingCube({3, 0, 10}, {1, 1, 1, 1}, 2);
        const RgbaImage image = draw();
        // The cube at x = -3 and depth 10 is 94 pixels left of the centre at this frame size and
        // field of view.
        const glm::ivec2 old{kSize.x / 2 - 94, kSize.y / 2};  // where the cube stood
        return image.meanColor(old.x - 10, old.y - 10, old.x + 10, old.y + 10).r;
    };
    EXPECT_LT(trailAfterMove(false), 5.0f) << "without blur the old place is background";
    // White is 255, so one frame after the move about 0.8 * 255 = 204 should remain at the old
    // place.
    EXPECT_NEAR(trailAfterMove(true), 0.8f * 255, 6) << "at 60 fps strength 0.8 keeps 80% of the last frame";
    // A frame twice as long keeps 0.8 squared, so the trail fades in the same time.
    EXPECT_NEAR(trailAfterMove(true, 1.0f / 30), 0.64f * 255, 6);
}

TEST_F(GlRendererTest, SkyRotationTurnsTheCloudsAndFogHidesDistance) {
    list_.camera = CameraView{};
    list_.camera.position = {0, 1, 0};
    list_.camera.rotation = eulerToQuat({-25, 0, 0});  // looking up into the clouds
    list_.sky.cloudCover = 0.6f;
    list_.sky.rotationDegrees = 0;
    const RgbaImage before = draw();
    // Nothing but the rotation changes between the two pictures, so any difference in the upper
    // half comes from the turned sky.
    list_.sky.rotationDegrees = 40;
    const RgbaImage after = draw();
    EXPECT_GT(before.distinctColors(0, 0, kSize.x, kSize.y / 2, 100), 20) << "clouds break up the gradient";
    // Every fourth pixel of the upper half gives 160 * 45 = 7200 samples. A difference of more
    // than 12 in colour length counts as a change, which ignores rounding.
    int changed = 0;
    for (int y = 0; y < kSize.y / 2; y += 4)
        for (int x = 0; x < kSize.x; x += 4)
            changed += glm::length(glm::vec3(before.at(x, y)) - glm::vec3(after.at(x, y))) > 12;
    EXPECT_GT(changed, 500);

    // A red cube fades into the fog colour with distance.
    plainView();
    // The cube at depth 8 lies before the fog's start at 10 and keeps its red, while the one at 60
    // lies beyond its end at 55 and takes the fog colour, with red near 0.2 * 255 = 51.
    list_.fog = Fog{true, {0.2f, 0.4f, 1.0f}, 10, 55};
    addGlowingCube({0, 0, 8}, {1, 0, 0, 1}, 1);
    const glm::vec3 nearColour =
        draw().meanColor(kSize.x / 2 - 3, kSize.y / 2 - 3, kSize.x / 2 + 3, kSize.y / 2 + 3);
    list_.clear();
    // Size 8 at depth 60 looks about as large as size 1 at depth 8, so the same small square in
    // the middle samples the cube both times.
    addGlowingCube({0, 0, 60}, {1, 0, 0, 1}, 8);
    const glm::vec3 farColour =
        draw().meanColor(kSize.x / 2 - 3, kSize.y / 2 - 3, kSize.x / 2 + 3, kSize.y / 2 + 3);
    EXPECT_GT(nearColour.r, 240);
    EXPECT_LT(farColour.r, 80);
    EXPECT_GT(farColour.b, 200);
}

TEST_F(GlRendererTest, TextureOffsetAndEnvTimerMoveThePattern) {
    plainView();
    list_.camera.position = {0, 5, 0};
    list_.camera.rotation = eulerToQuat({90, 0, 0});  // straight down
    SurfaceParams ground;
    ground.texture = renderer_->findTexture("checker");
    ground.emission = 1;
    const MeshId tile = renderer_->catalogMesh(primitives::groundTile());
    // Sets both the offset and the timer on each call, so no value carries over from the shot
    // before.
    const auto shot = [&](glm::vec2 offset, float envTimer) {
        list_.clear();
        ground.textureOffset = offset;
        ground.envTimer = envTimer;
        list_.addMesh(tile, glm::mat4(1), ground);
        return draw();
    };
    const RgbaImage base = shot({0, 0}, 0);
    // The same amount, 0.0625, is given once as an offset and once as a timer value; the two
    // pictures should then agree.
    const RgbaImage shifted = shot({0.0625f, 0}, 0);
    const RgbaImage timed = shot({0, 0}, 0.0625f);
    // Every third pixel gives 214 * 120 = 25680 samples. The limits leave room for pixels on
    // square edges, where filtering can make tiny differences.
    int differs = 0, same = 0;
    for (int y = 0; y < kSize.y; y += 3)
        for (int x = 0; x < kSize.x; x += 3) {
            differs += base.at(x, y) != shifted.at(x, y);
            same += shifted.at(x, y) == timed.at(x, y);
        }
    EXPECT_GT(differs, 1000) << "half a checker square along u flips many pixels";
    EXPECT_GT(same, 20000) << "the shader clock scrolls along u like the offset";
}

TEST_F(GlRendererTest, TextsAndFilledImagesDrawWhereTheySay) {
    plainView();
    UiQuad gauge;
    // The square spans 100 to 200 on both axes with its centre at 150, 150. The three samples
    // below lie in its top-right, bottom-left and top-left quarters, clear of the edges between
    // them.
    gauge.rect = {100, 100, 100, 100};
    gauge.color = {0, 1, 0, 1};
    gauge.fill = QuadFill::Radial;
    gauge.fillAmount = 0.25f;
    list_.addQuad(gauge);
    UiTextStyle style;
    style.rect = {300, 100, 300, 60};
    style.fontSize = 40;
    style.color = {1, 1, 0, 1};
    list_.addText("GO", style);
    const RgbaImage image = draw();
    // Radial fill from twelve o'clock clockwise: only the top-right quarter is green.
    EXPECT_GT(image.meanColor(160, 110, 190, 140).g, 240);
    EXPECT_LT(image.meanColor(110, 160, 140, 190).g, 5);
    EXPECT_LT(image.meanColor(110, 110, 140, 140).g, 5);
    // The text is yellow in the middle of its box and absent from the box's ends.
    EXPECT_GT(image.distinctColors(400, 100, 500, 160), 5) << "anti-aliased glyph edges";
    // Glyph strokes cover only part of the sampled box, so its mean stays far below full yellow
    // and the limit is low.
    EXPECT_GT(image.meanColor(400, 110, 500, 150).r, 25);
    EXPECT_LT(image.meanColor(300, 100, 360, 160).r, 2);
}

TEST_F(GlRendererTest, ASceneWithACanvasIsDrawnTheRightWayUp) {
    Engine engine;
    engine.addSubsystem(std::make_unique<Input>());
    engine.addSubsystem(std::make_unique<UiSystem>(engine));
    // SceneRenderer draws through the suite's renderer by reference. That renderer lives until the
    // suite ends, so it outlasts the local engine.
    SceneRenderer& scene = engine.addSubsystem(std::make_unique<SceneRenderer>(engine, *renderer_));
    GameObject& eye = engine.scene().createObject("Main Camera");
    eye.transform().setPosition({0, 3, -12});
    eye.transform().setRotation(eulerToQuat({12, 0, 0}));  // looking down at the car
    eye.addComponent<Camera>();
    auto paint = std::make_shared<Material>("paint");
    paint->color = {0.9f, 0.1f, 0.1f, 1};
    engine.scene().createObject("Car").addComponent<MeshRenderer>(propMesh(PropMesh::CarSports), paint);
    GameObject& canvas = engine.scene().createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& bar = engine.scene().createObject("TopBar", &canvas);
    // Anchored at the top left with y pointing up, the bar's centre is 200 right of and 60 below
    // the corner. With size 400 x 120 it therefore starts exactly at the corner.
    bar.addComponent<RectTransform>().place({0, 1}, {200, -60}, {400, 120});  // top-left corner
    bar.addComponent<Image>().setColor({0, 1, 0, 1});
    GameObject& title = engine.scene().createObject("Title", &bar);
    // Fills the parent bar, so the title's centre is the bar's centre, at 100, 30 in the picture,
    // where the sample below is taken.
    title.addComponent<RectTransform>().stretch();
    title.addComponent<Text>().setText("LEVEL 3");

    scene.render(kSize);
    const RgbaImage image = renderer_->readPixels();
    if (const char* keep = std::getenv("TV_SCREENSHOT_DIR"))
        writePng(image, std::filesystem::path(keep) / "canvas.png");
    // The canvas is 1280 x 720 by reference, so at 640 x 360 the bar covers 200 x 60 at the top left.
    const glm::vec3 corner = image.meanColor(4, 4, 20, 20);
    EXPECT_GT(corner.g, 240);
    EXPECT_LT(corner.r, 10);
    // A picture drawn upside down would put the bar here, which the check at the top alone would
    // not explain.
    EXPECT_LT(image.meanColor(4, kSize.y - 20, 20, kSize.y - 4).g, 200) << "nothing green at the bottom";
    EXPECT_GT(image.distinctColors(60, 10, 140, 50), 4) << "the title over the bar";
    // The red car sits in the middle of the view.
    const glm::vec3 middle =
        image.meanColor(kSize.x / 2 - 10, kSize.y / 2, kSize.x / 2 + 10, kSize.y / 2 + 20);
    // The paint is lit and not glowing, so red is compared with green instead of a fixed value.
    // The view's centre line passes over the car's origin at about 3 - 12 * tan(12°) = 0.45, low
    // enough to meet the body.
    EXPECT_GT(middle.r, middle.g + 40);
}

}  // namespace
}  // namespace tv
