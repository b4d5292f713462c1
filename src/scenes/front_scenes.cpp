#include "scenes/front_scenes.hpp"

#include "frontend/SplashScript.hpp"
#include "frontend/levelLoadingPanel.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "scenes/menu_widgets.hpp"
#include "scenes/ui_builder.hpp"

namespace tv {
namespace {

constexpr Color kNight{0.04f, 0.05f, 0.09f, 1};

// Lane dashes running across the foot of a screen.
void roadLines(Scene& scene, GameObject& parent) {
    GameObject& road = ui::box(scene, parent, "Road", {0.5f, 0}, {0, 70}, {1400, 120});
    road.addComponent<Image>().setColor({0.13f, 0.14f, 0.18f, 1});
    road.getComponent<Image>()->setRaycastTarget(false);
    for (int i = 0; i < 12; ++i) {
        GameObject& dash = ui::box(scene, road, "Dash", {0, 0.5f}, {60 + i * 120.0f, 0}, {70, 10});
        dash.addComponent<Image>().setColor(menu::kAmber);
        dash.getComponent<Image>()->setRaycastTarget(false);
    }
}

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

void buildSplashScene(Scene& scene) {
    scene.createObject("Splash").addComponent<SplashScript>();
    GameObject& canvas = ui::canvas(scene, "SplashCanvas");
    ui::panel(scene, canvas, "Backdrop", kNight);
    roadLines(scene, canvas);
    menu::text(scene, canvas, "Title", "TORVANTA", {0.5f, 0.55f}, {0, 20}, {1000, 170}, 132, menu::kAmber);
    menu::text(scene, canvas, "Tagline", "highway traffic racing", {0.5f, 0.55f}, {0, -80}, {900, 60}, 38);
}

}  // namespace tv
