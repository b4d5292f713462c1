// The bridge from scene objects to the draw list, with the null device: cameras, meshes and
// shared materials, lights, sky, particles, labels and the canvases of the UI.
#include <gtest/gtest.h>

#include <memory>

#include "allocation_probe.hpp"
#include "content/prop_builders.hpp"
#include "content/prop_meshes.hpp"
#include "content/sky_presets.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/motion_blur.hpp"
#include "platform/render/null_render_device.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/scene_renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/text_label_3d.hpp"
#include "platform/ui/ui_system.hpp"

namespace tv {
namespace {

class SceneRendererTest : public testing::Test {
  protected:
    // The engine takes over each subsystem and hands back a reference, so the two pointers kept
    // here own nothing and hold only as long as the engine does.
    SceneRendererTest() {
        engine_.addSubsystem(std::make_unique<Input>());
        ui_ = &engine_.addSubsystem(std::make_unique<UiSystem>(engine_));
        renderer_ = &engine_.addSubsystem(std::make_unique<SceneRenderer>(engine_, device_));
    }

    // Sets the position after attaching to the parent. Positions are in world space, also for
    // children, as the label test below relies on.
    GameObject& object(const std::string& name, const glm::vec3& at = glm::vec3(0),
                       GameObject* parent = nullptr) {
        GameObject& o = engine_.scene().createObject(name, parent);
        o.transform().setPosition(at);
        return o;
    }
    Camera& camera(const glm::vec3& at = {0, 2, -10}) { return object("Camera", at).addComponent<Camera>(); }
    MeshRenderer& car(const glm::vec3& at, MaterialPtr material) {
        return object("Car", at).addComponent<MeshRenderer>(propMesh(PropMesh::CarSedan),
                                                            std::move(material));
    }
    // Builds a new frame on each call and returns the renderer's own list, not a copy. A value
    // that is to be compared with a later frame must be copied out first, as the tests do with
    // their idle colours.
    const DrawList& frame(glm::ivec2 size = {1280, 720}) {
        renderer_->build(size);
        return renderer_->drawList();
    }

    // Declared before the engine so that it is destroyed after it: the renderer inside the engine
    // works on this device.
    NullRenderDevice device_;
    Engine engine_;
    UiSystem* ui_ = nullptr;
    SceneRenderer* renderer_ = nullptr;
};

TEST_F(SceneRendererTest, SharedMaterialsRepaintEveryCarUntilOneTakesItsOwn) {
    camera();
    auto paint = std::make_shared<Material>("car paint");
    paint->color = {1, 0, 0, 1};
    MeshRenderer& first = car({0, 0, 0}, paint);
    car({4, 0, 0}, paint);
    ASSERT_EQ(frame().meshes().size(), 2u);
    // Compares with the handle the device gives for the same catalogue mesh, so both cars must
    // draw the mesh that was asked for.
    EXPECT_EQ(frame().meshes()[0].mesh, device_.catalogMesh(propMesh(PropMesh::CarSedan)));
    // Column 3 of the matrix is the translation, so this reads the position straight from it.
    EXPECT_EQ(frame().meshes()[1].world[3], glm::vec4(4, 0, 0, 1)) << "drawn where the object is";

    paint->color = {0, 0, 1, 1};  // the garage's paint button changes the shared material
    for (const MeshInstance& m : frame().meshes())
        EXPECT_EQ(m.surface.color, glm::vec4(0, 0, 1, 1));

    // The first call to material() gives this renderer its own copy. The calls after it must
    // return that same copy, or the colour set here would be lost by the time the frame is built.
    first.material().color = {0, 1, 0, 1};  // now a copy of its own
    first.material().texture = "checker";
    first.material().textureOffset = {0.25f, 0};
    // A named float on the material ends up in the surface's envTimer field, which is checked
    // below.
    first.material().setFloat("_EnvTimer", 3.5f);
    const auto meshes = frame().meshes();
    EXPECT_EQ(meshes[0].surface.color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(meshes[0].surface.texture, device_.findTexture("checker"));
    EXPECT_EQ(meshes[0].surface.textureOffset, glm::vec2(0.25f, 0));
    EXPECT_EQ(meshes[0].surface.envTimer, 3.5f);
    EXPECT_EQ(meshes[1].surface.color, glm::vec4(0, 0, 1, 1)) << "the other car keeps the shared paint";
    // The shared material itself must be untouched: the texture was set on the copy alone.
    EXPECT_EQ(paint->texture, "");
}

// Tries the ways of hiding a renderer one by one: switching off the component, clearing its
// visible flag, switching off a parent object and destroying the object. The drawn count falls
// from 3 to 2, 1 and 0 before the group returns.
TEST_F(SceneRendererTest, OnlySwitchedOnRenderersUnderActiveObjectsAreDrawn) {
    camera();
    GameObject& group = object("Traffic");
    MeshRenderer* cars[3];
    for (int i = 0; i < 3; ++i)
        cars[i] =
            &object("Car", {i * 3.0f, 0, 0}, &group).addComponent<MeshRenderer>(propMesh(PropMesh::CarVan));
    EXPECT_EQ(frame().meshes().size(), 3u);
    cars[1]->setEnabled(false);
    EXPECT_EQ(frame().meshes().size(), 2u);
    // Unlike switching the component off, this flag only skips the drawing; the renderer stays on
    // the list of enrolled ones, as the last count shows.
    cars[2]->visible = false;
    EXPECT_EQ(frame().meshes().size(), 1u);
    group.setActive(false);
    EXPECT_EQ(frame().meshes().size(), 0u);
    // An inactive parent takes its children off the list altogether, including the one that was
    // merely invisible.
    EXPECT_EQ(renderer_->meshRendererCount(), 0u);
    group.setActive(true);
    cars[1]->setEnabled(true);
    // Cars 0 and 1 are back. Car 2 became active again with its group, but its visible flag is
    // still off.
    EXPECT_EQ(frame().meshes().size(), 2u);
    cars[0]->gameObject().destroy();
    // A frame is run after destroy() so that the object is really gone before the counting.
    engine_.runFrame(1.0f / 60);
    EXPECT_EQ(frame().meshes().size(), 1u);
    EXPECT_EQ(renderer_->meshRendererCount(), 2u) << "the hidden one stays enrolled, the destroyed one left";
}

TEST_F(SceneRendererTest, TheDeepestCameraDrawsWithItsMotionBlur) {
    EXPECT_FALSE(frame().worldVisible) << "no camera, no world";
    Camera& low = camera({0, 1, 0});
    Camera& high = camera({0, 9, 0});
    // Higher than the depth the other camera was left with, so this one wins although both are
    // switched on.
    high.depth = 2;
    high.fieldOfView = 45;
    EXPECT_EQ(frame().camera.position, glm::vec3(0, 9, 0));
    EXPECT_EQ(frame().camera.fovDegrees, 45);
    // With the winner switched off, the choice must fall back to the remaining camera instead of
    // to none.
    high.setEnabled(false);
    EXPECT_EQ(renderer_->activeCamera(), &low);

    MotionBlur& blur = low.gameObject().addComponent<MotionBlur>();
    blur.blurAmount = 2;  // out of range: kept within what the effect can do
    // An unusual step of 0.04 seconds, so that the check below can tell a measured frame time from
    // a fixed 1/60.
    engine_.runFrame(0.04f);
    EXPECT_TRUE(frame().motionBlur.enabled);
    EXPECT_FLOAT_EQ(frame().motionBlur.strength, 0.95f);
    EXPECT_FLOAT_EQ(frame().motionBlur.frameSeconds, 0.04f) << "the blend follows the real frame time";
    blur.setEnabled(false);  // the level switches the follow camera's blur off at start
    EXPECT_FALSE(frame().motionBlur.enabled);
}

TEST_F(SceneRendererTest, SkyMaterialRotationFogAndSunComeFromTheScene) {
    camera();
    SceneLook& look = engine_.scene().look;
    look.skybox = makeSkyMaterial("sky_evening");
    // The material's float by this name becomes the sky's rotation in degrees.
    look.skybox->setFloat("_Rotation", 37.5f);
    look.fogStart = 50;
    look.fogEnd = 300;
    const DrawList& evening = frame();
    EXPECT_FLOAT_EQ(evening.sky.rotationDegrees, 37.5f);
    EXPECT_EQ(evening.fog.start, 50);
    EXPECT_EQ(evening.fog.end, 300);
    // There is no light component yet, so the direction comes from the look of the scene.
    EXPECT_EQ(evening.light.direction, look.sunDirection);
    // Copied out, because the next frame() may rewrite the list that evening refers to.
    const glm::vec3 eveningHorizon = evening.sky.horizonColor;
    look.skybox = makeSkyMaterial("sky_night");
    // The length of the colour stands in for its brightness: the night horizon must be darker than
    // the evening one.
    EXPECT_LT(glm::length(frame().sky.horizonColor), glm::length(eveningHorizon));

    GameObject& sunObject = object("Sun");
    sunObject.transform().setRotation(eulerToQuat({50, 30, 0}));
    // Once the scene has a light component, its direction and intensity take the place of those
    // from the look.
    Light& sun = sunObject.addComponent<Light>();
    sun.intensity = 1.3f;
    EXPECT_NEAR(glm::distance(frame().light.direction, sunObject.transform().forward()), 0, 1e-6f);
    EXPECT_EQ(frame().light.intensity, 1.3f);
}

TEST_F(SceneRendererTest, ParticlesAgeWithGameTimeAndFollowTheirEmitter) {
    camera();
    GameObject& exhaust = object("Exhaust", {0, 0.4f, -2});
    ParticleEmitter& flames = exhaust.addComponent<ParticleEmitter>(ParticleSettings::nitroFlame());
    // Half a second of game time lets the flames build up to a steady number, which is compared
    // with the draw list and with the frozen game further down.
    engine_.runFor(0.5f);
    const int alive = flames.aliveCount();
    EXPECT_GT(alive, 15);
    EXPECT_LE(alive, flames.settings.maxParticles);
    EXPECT_EQ(frame().particles().size(), static_cast<std::size_t>(alive));

    // Flames ride on the car: moving the emitter moves every particle with it.
    const glm::vec3 before = frame().particles()[0].position;
    exhaust.transform().setPosition({10, 0.4f, -2});
    // No time passes between the two frames, so the whole difference of 10 has to come from moving
    // the emitter.
    EXPECT_NEAR(frame().particles()[0].position.x - before.x, 10, 1e-4f);

    engine_.setTimeScale(0);
    // With a time scale of 0, neither births nor deaths may change the count, however long the
    // engine runs.
    engine_.runFor(0.5f);
    EXPECT_EQ(flames.aliveCount(), alive) << "frozen game, frozen flames";
    engine_.setTimeScale(1);

    // Stops new particles only. Those already in the air live out their time, and half a second is
    // enough for the last of them.
    flames.emitting = false;
    engine_.runFor(0.5f);
    EXPECT_EQ(flames.aliveCount(), 0) << "they die out once the nitro stops";

    // Sparks are left behind in the world and fall.
    ParticleEmitter& sparks =
        object("Hit", {0, 1, 5}).addComponent<ParticleEmitter>(ParticleSettings::sparks());
    // Asks for far more than fits. The emitter fills up to its maximum and leaves the rest out.
    sparks.emit(1000);
    EXPECT_EQ(sparks.aliveCount(), sparks.settings.maxParticles) << "bursts never grow the storage";
    engine_.runFor(0.3f);
    float lowest = 1e9f;
    // The flames have died out by now, so all the particles in the list are sparks. They started
    // at height 1, and falling must bring at least one below it.
    for (const Particle& p : frame().particles())
        lowest = std::min(lowest, p.position.y);
    EXPECT_LT(lowest, 1.0f);
    sparks.gameObject().setActive(false);
    EXPECT_TRUE(frame().particles().empty());
}

TEST_F(SceneRendererTest, CanvasesAreDrawnOnTopInTreeOrderWithButtonFeedback) {
    camera();
    GameObject& canvas = object("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& panel = object("Panel", {}, &canvas);
    // The anchor is the parent's top-left corner, and the offset of (150, -50) leads to the centre
    // of a 300 by 100 rectangle. Half the size brings it back to the corner, hence x = 0 and y = 0
    // below. Offsets count upwards, unlike the rows on screen.
    panel.addComponent<RectTransform>().place({0, 1}, {150, -50}, {300, 100});  // top-left corner
    Image& panelImage = panel.addComponent<Image>();
    panelImage.setSprite("rounded");
    panelImage.setColor({0, 0, 0, 0.5f});
    GameObject& gauge = object("Nitro", {}, &panel);
    // Fills its parent, so the gauge needs no numbers of its own and follows the panel's size.
    gauge.addComponent<RectTransform>().stretch();
    Image& fill = gauge.addComponent<Image>();
    fill.setSprite("ring");
    fill.setFillMethod(FillMethod::Radial);
    fill.setFillAmount(0.4f);
    Text& label = gauge.addComponent<Text>();
    label.setText("NITRO");
    label.setFontSize(30);
    GameObject& pauseObject = object("Pause", {}, &canvas);
    pauseObject.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, 0}, {100, 100});
    pauseObject.addComponent<Image>();
    Button& pause = pauseObject.addComponent<Button>();
    GameObject& hidden = object("Hidden", {}, &canvas);
    hidden.addComponent<RectTransform>().stretch();
    hidden.addComponent<Image>();
    // Still part of the canvas but inactive, so it must not add a fourth quad.
    hidden.setActive(false);

    const DrawList& list = frame({1280, 720});
    // The panel, the gauge and the pause button, in the order of the tree.
    ASSERT_EQ(list.quads().size(), 3u);
    const UiQuad& p = list.quads()[0];
    EXPECT_FLOAT_EQ(p.rect.x, 0);
    EXPECT_FLOAT_EQ(p.rect.y, 0) << "screen rows counted from the top";
    EXPECT_FLOAT_EQ(p.rect.width, 300);
    EXPECT_GT(p.cornerRadius, 0);
    EXPECT_EQ(list.quads()[1].fill, QuadFill::Radial);
    EXPECT_FLOAT_EQ(list.quads()[1].fillAmount, 0.4f);
    EXPECT_EQ(list.quads()[1].texture, device_.findTexture("ring"));
    ASSERT_EQ(list.texts().size(), 1u);
    EXPECT_EQ(list.textOf(list.texts()[0]), "NITRO");
    // These checks chain the orders: panel, gauge image, gauge label, pause button. Each must be
    // strictly below the next, since equal orders would leave it open which one is on top.
    EXPECT_LT(p.order, list.quads()[1].order);
    EXPECT_LT(list.quads()[1].order, list.texts()[0].style.order) << "a label over its own image";
    EXPECT_LT(list.texts()[0].style.order, list.quads()[2].order) << "later siblings on top";
    // A copy, since later frames are compared with it.
    const glm::vec4 idle = list.quads()[2].color;

    // The rectangle comes from the UI system itself, so the press hits the button wherever the
    // layout put it.
    ui_->pointerDown(1, ui_->screenRect(pauseObject)->center());
    EXPECT_LT(frame().quads()[2].color.r, idle.r) << "a held button darkens";
    // Lets go of the button first, so that the next frame shows only the effect of switching it
    // off.
    ui_->cancelPointer(1);
    pause.setInteractable(false);
    EXPECT_LT(frame().quads()[2].color.a, idle.a) << "a dead button fades";

    // Twice the reference resolution: twice the size, texts included.
    const DrawList& big = frame({2560, 1440});
    // The canvas scales with the screen: the 300 wide panel becomes 600, and the font size of 30
    // becomes 60.
    EXPECT_FLOAT_EQ(big.quads()[0].rect.width, 600);
    EXPECT_FLOAT_EQ(big.texts()[0].style.fontSize, 60);
}

// Needs no camera: the interface is drawn even when there is no world to show.
TEST_F(SceneRendererTest, ButtonsShowTheirFocusTheirHoverAndAHoldByOtherDevices) {
    GameObject& canvas = object("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& playObject = object("Play", {}, &canvas);
    playObject.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, 0}, {300, 100});
    // No channel is at 0 or 1, so both darkening and lightening can be seen in the colour.
    playObject.addComponent<Image>().setColor({0.2f, 0.4f, 0.8f, 1});
    Button& play = playObject.addComponent<Button>();
    engine_.runFrame(1.0f / 60);
    ASSERT_EQ(frame().quads().size(), 1u);
    // Copied rather than referred to, because each state below is compared with this one.
    const UiQuad idle = frame().quads()[0];

    play.setShownHeld(true);
    EXPECT_LT(frame().quads()[0].color.b, idle.color.b) << "held by a key: as dark as under a finger";
    play.setShownHeld(false);

    engine_.findSubsystem<Input>()->setHoverPoint(ui_->screenRect(playObject)->center());
    // The hover point is only stored in the input; a frame has to run before the button can react
    // to it.
    engine_.runFrame(1.0f / 60);
    ASSERT_EQ(frame().quads().size(), 1u) << "hover draws no ring";
    EXPECT_GT(frame().quads()[0].color.r, idle.color.r) << "the mouse over it lightens it";
    // Takes the mouse away again, so that the lighter face further down can only come from the
    // focus.
    engine_.findSubsystem<Input>()->setHoverPoint(std::nullopt);
    engine_.runFrame(1.0f / 60);

    ASSERT_TRUE(ui_->setFocus(&play));
    const DrawList& focused = frame();
    ASSERT_EQ(focused.quads().size(), 2u);
    const UiQuad& ring = focused.quads()[0];
    const UiQuad& face = focused.quads()[1];
    // The ring is a larger quad beneath the face. It starts further left and is wider, so only its
    // border shows round the button.
    EXPECT_LT(ring.order, face.order) << "the ring lies under the button";
    EXPECT_LT(ring.rect.x, face.rect.x);
    EXPECT_GT(ring.rect.width, face.rect.width);
    EXPECT_GT(ring.color.r, 0.9f);
    EXPECT_GT(face.color.r, idle.color.r);

    // A touch puts the focus out of sight.
    engine_.findSubsystem<Input>()->pointerDown(1, {2, 2});
    engine_.runFrame(1.0f / 60);
    EXPECT_EQ(frame().quads().size(), 1u);
}

TEST_F(SceneRendererTest, LabelsStandInTheWorld) {
    camera();
    GameObject& car = object("Rival", {3, 0, 20});
    // The position is in world space although the tag belongs to the car. Were it relative to the
    // parent, the label would stand at (6, 2, 40).
    GameObject& tag = object("Rank", {3, 2, 20}, &car);
    TextLabel3D& rank = tag.addComponent<TextLabel3D>();
    rank.setText("2nd");
    rank.setSize(0.8f);
    const DrawList& list = frame();
    ASSERT_EQ(list.worldTexts().size(), 1u);
    EXPECT_EQ(list.textOf(list.worldTexts()[0]), "2nd");
    EXPECT_EQ(list.worldTexts()[0].position, glm::vec3(3, 2, 20));
    EXPECT_EQ(list.worldTexts()[0].height, 0.8f);
    // The label goes with its parent: switching off the car is enough, the tag itself is not
    // touched.
    car.setActive(false);
    EXPECT_TRUE(frame().worldTexts().empty());
}

// Sets up its own engine instead of using the fixture, because the renderer has to be added after
// the objects already exist.
TEST(SceneRendererSetUp, TakesInComponentsSwitchedOnBeforeItAndLeavesWithTheScene) {
    NullRenderDevice device;
    Engine engine;
    GameObject& eye = engine.scene().createObject("Camera");
    eye.addComponent<Camera>();
    engine.scene().createObject("Tree").addComponent<MeshRenderer>(propMesh(PropMesh::Tree));
    engine.scene().createObject("Off").addComponent<MeshRenderer>(propMesh(PropMesh::Tree)).setEnabled(false);
    // Added last on purpose. It has to find the camera and the tree by itself, and leave out the
    // one that was switched off: hence one mesh.
    SceneRenderer& renderer = engine.addSubsystem(std::make_unique<SceneRenderer>(engine, device));
    renderer.build({800, 600});
    EXPECT_EQ(renderer.drawList().meshes().size(), 1u);
    EXPECT_TRUE(renderer.drawList().worldVisible);
    // Replaces the scene with one that has no objects. The renderer must drop all it knew, or the
    // camera pointer below would outlive its camera.
    engine.loadSceneNow("Empty", [](Scene&) {});
    renderer.build({800, 600});
    EXPECT_TRUE(renderer.drawList().meshes().empty());
    EXPECT_EQ(renderer.activeCamera(), nullptr);
}

// Fills a scene with the main kinds of content and then demands that a repeated frame allocates
// nothing, so each buffer used along the way has to be kept and reused.
TEST_F(SceneRendererTest, ASteadyFrameIsBuiltAndPlannedWithoutAllocating) {
    camera();
    auto paint = std::make_shared<Material>("paint");
    paint->texture = "checker";
    // A grid of 20 columns and 10 rows: i % 20 gives the column and i / 20, rounded down, the row.
    for (int i = 0; i < 200; ++i)
        car({(i % 20) * 4.0f, 0, (i / 20) * 8.0f}, paint);
    object("Exhaust").addComponent<ParticleEmitter>(ParticleSettings::nitroFlame());
    GameObject& canvas = object("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& score = object("Score", {}, &canvas);
    score.addComponent<RectTransform>().place({0.5f, 1}, {0, -40}, {400, 60});
    score.addComponent<Text>().setText("Total Pionts : 123456");
    engine_.runFor(0.2f);
    // A warm-up: buffers may grow to their size here, before the probe starts counting.
    renderer_->render({1280, 720});
    test::AllocationProbe probe;
    // No engine frame runs in between, so this draws the same scene at the same size and has no
    // reason to need more room.
    renderer_->render({1280, 720});
    EXPECT_EQ(probe.count(), 0u);
}

}  // namespace
}  // namespace tv
