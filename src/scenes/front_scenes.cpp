#include "scenes/front_scenes.hpp"

#include "content/sky_presets.hpp"
#include "frontend/SplashScript.hpp"
#include "frontend/levelLoadingPanel.hpp"
#include "platform/core/material.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "presentation/PictureFade.hpp"
#include "presentation/RoadPieceData.hpp"
#include "presentation/SetScrollSpeed.hpp"
#include "presentation/textureMoving.hpp"
#include "scenes/menu_widgets.hpp"
#include "scenes/scene_motion.hpp"
#include "scenes/ui_builder.hpp"

namespace tv {
namespace {

constexpr Color kNight{0.04f, 0.05f, 0.09f, 1};

}  // namespace

GameObject& menuLoadingPanel(Scene& scene, GameObject& canvas) {
    GameObject& panel = ui::panel(scene, canvas, "LoadingPanel", kNight);
    menu::text(scene, panel, "Name", "TORVANTA", {0.5f, 0.5f}, {0, 110}, {900, 120}, 88, menu::kAmber);
    GameObject& track = menu::card(scene, panel, "Bar", {0.5f, 0.5f}, {0, -10}, {640, 22}, {1, 1, 1, 0.14f});
    GameObject& fill = ui::box(scene, track, "Fill", {0.5f, 0.5f}, {0, 0}, {640, 22});
    Image& fillImage = fill.addComponent<Image>();
    fillImage.setColor(menu::kAmber);
    fillImage.setFillMethod(FillMethod::Horizontal);
    auto& bar = track.addComponent<Slider>();
    bar.setFillImage(&fillImage);
    // Part of the way there already: the menu is a short load.
    bar.setValue(0.6f);
    auto& loader = panel.addComponent<levelLoadingPanel>();
    loader.slider = &bar;
    loader.loadingTxt = &menu::text(scene, panel, "LoadingText", "Loading .    ", {0.5f, 0.5f}, {0, -70},
                                    {400, 50}, 32, colors::kWhite, 3);
    panel.setActive(false);
    return panel;
}

namespace {

// The road at night, rushing under a standing camera: the asphalt's texture slides along with
// game time and the lane dashes run on the shader's clock, both at kRoadSpeed.
constexpr float kRoadLength = 200;  // metres ahead of the camera
constexpr float kTileRepeats = 10;  // a ground tile repeats its texture this often along its length
constexpr float kRoadSpeed = 25;    // metres a second, 90 km/h

// A ground tile stretched to a strip `width` x `length` centred at (x, y, z). A tile's u runs
// along its x and v along its z; turned a quarter, its u runs along the road instead.
GameObject& groundStrip(Scene& scene, GameObject& parent, const char* name, const glm::vec3& at, float width,
                        float length, const glm::vec4& color, const char* texture, bool lengthwiseU) {
    GameObject& strip = scene.createObject(name, &parent);
    strip.transform().setPosition(at);
    if (lengthwiseU) {
        strip.transform().setEulerAngles({0, 270, 0});
        strip.transform().setLocalScale({length / 50, 1, width / 50});
    } else {
        strip.transform().setLocalScale({width / 50, 1, length / 50});
    }
    Material& look = strip.addComponent<MeshRenderer>(primitives::groundTile()).material();
    look.color = color;
    look.texture = texture;
    return strip;
}

void rollingRoad(Scene& scene) {
    scene.look.skybox = makeSkyMaterial("sky_night");
    scene.look.fogColor = {0.03f, 0.04f, 0.07f};
    scene.look.fogStart = 30;
    scene.look.fogEnd = 170;
    GameObject& road = scene.createObject("Road");
    const glm::vec3 middle{0, 0, kRoadLength * 0.5f};
    GameObject& asphalt = groundStrip(scene, road, "Asphalt", middle, 13, kRoadLength, {0.3f, 0.3f, 0.33f, 1},
                                      "asphalt", false);
    asphalt.addComponent<RoadPieceData>();
    auto& slide = asphalt.addComponent<textureMoving>();
    slide.horizontalScrollSpeed = 0;
    slide.verticalScrollSpeed = -kRoadSpeed / (kRoadLength / kTileRepeats);  // toward the camera
    // Lane dashes: flat bars whose top carries the stripes texture once, so that a 10 m bar
    // shows two 2.5 m dashes; the shader's clock runs them along.
    constexpr float kDashBar = 10;
    for (float x : {-2.1f, 2.1f})
        for (float z = kDashBar * 0.5f; z < kRoadLength; z += kDashBar) {
            GameObject& bar = scene.createObject("LaneDashes", &road);
            bar.transform().setPosition({x, 0.005f, z});
            bar.transform().setLocalScale({0.16f, 0.01f, kDashBar});
            Material& paint = bar.addComponent<MeshRenderer>(primitives::cube()).material();
            paint.color = {0.85f, 0.85f, 0.85f, 1};
            paint.texture = "stripes";
            bar.addComponent<SetScrollSpeed>().speed = kRoadSpeed / kDashBar;
        }
    for (float x : {-6.1f, 6.1f})
        groundStrip(scene, road, "EdgeLine", {x, 0.01f, middle.z}, 0.2f, kRoadLength, {0.8f, 0.78f, 0.7f, 1},
                    "", false);
    for (float x : {-40.0f, 40.0f})
        groundStrip(scene, road, "Verge", {x, -0.01f, middle.z}, 67, kRoadLength, {0.06f, 0.08f, 0.06f, 1},
                    "", false);

    GameObject& camera = scene.createObject("SplashCamera");
    camera.transform().setPosition({0.9f, 1.25f, 0});
    camera.transform().setEulerAngles({5, 0, 0});
    camera.addComponent<Camera>().fieldOfView = 62;
    GameObject& moon = scene.createObject("Moonlight", &camera);
    moon.transform().setEulerAngles({35, 200, 0});
    auto& light = moon.addComponent<Light>();
    light.color = {0.7f, 0.75f, 0.95f};
    light.ambient = {0.3f, 0.32f, 0.4f};
}

// The game's name over the road: it comes up out of the dark, holds, and goes as the menu comes.
void splashPicture(Scene& scene, GameObject& canvas) {
    GameObject& picture = ui::box(scene, canvas, "Picture", {0.5f, 0.5f}, {0, 0}, {1280, 720});
    picture.getComponent<RectTransform>()->stretch();
    menu::text(scene, picture, "Title", "TORVANTA", {0.5f, 0.55f}, {0, 20}, {1000, 170}, 132, menu::kAmber);
    menu::text(scene, picture, "Tagline", "highway traffic racing", {0.5f, 0.55f}, {0, -80}, {900, 60}, 38);
    turningWheel(scene, picture, {0.5f, 0.55f}, {-500, 20}, 96, menu::kAmber, -120);
    auto& fade = picture.addComponent<PictureFade>();
    fade.delay = 0.15f;
    fade.fadeInSeconds = 0.6f;
    fade.holdSeconds = 0.95f;
    fade.fadeOutSeconds = 0.3f;
}

}  // namespace

void buildSplashScene(Scene& scene) {
    scene.createObject("Splash").addComponent<SplashScript>();
    rollingRoad(scene);
    GameObject& canvas = ui::canvas(scene, "SplashCanvas");
    splashPicture(scene, canvas);
}

}  // namespace tv
