// The garage screen, over the showroom camera: arrows to step through the cars, a card about the
// car on the stand, buying it, painting it, and driving it.
#include "frontend/GarageCarInfo.hpp"
#include "frontend/MenuManagerScippt.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "presentation/CarUnlocksystem.hpp"
#include "scenes/main_menu_parts.hpp"
#include "scenes/menu_widgets.hpp"
#include "scenes/scene_motion.hpp"
#include "scenes/ui_builder.hpp"

namespace tv::menu {
namespace {

// The card about the car: name, a line, its number, and three bars.
void buildCarCard(MenuBuild& build, GameObject& garage) {
    Scene& s = build.scene;
    GameObject& info = card(s, garage, "CarCard", {0, 0}, {258, 128}, {460, 210}, kShade);
    auto& shown = info.addComponent<GarageCarInfo>();
    shown.menu = &build.menu;
    shown.title = &text(s, info, "CarName", "", {0, 1}, {170, -36}, {300, 50}, 40, colors::kWhite, 3);
    shown.counter = &text(s, info, "CarNumber", "", {1, 1}, {-62, -36}, {100, 40}, 24, kMuted, 5);
    shown.blurb = &text(s, info, "CarLine", "", {0, 1}, {220, -76}, {400, 30}, 20, kMuted, 3);
    const char* measures[] = {"Top speed", "Pull", "Grip"};
    for (int i = 0; i < 3; ++i) {
        const float y = -118 - static_cast<float>(i) * 30;
        text(s, info, std::string(measures[i]) + "Label", measures[i], {0, 1}, {80, y}, {120, 26}, 19,
             colors::kWhite, 3);
        GameObject& track =
            card(s, info, std::string(measures[i]) + "Bar", {0, 1}, {290, y}, {260, 14}, {1, 1, 1, 0.15f});
        track.getComponent<Image>()->setRaycastTarget(false);
        GameObject& fill = ui::box(s, track, "Fill", {0.5f, 0.5f}, {0, 0}, {260, 14});
        Image& bar = fill.addComponent<Image>();
        bar.setColor(kTeal);
        bar.setFillMethod(FillMethod::Horizontal);
        bar.setRaycastTarget(false);
        shown.bars[static_cast<std::size_t>(i)] = &bar;
    }
}

// Bottom right: drive the car, or buy it first.
void buildActions(MenuBuild& build, GameObject& garage) {
    Scene& s = build.scene;
    MenuManagerScippt& m = build.menu;
    Button& drive = button(s, garage, "DriveButton", "DRIVE", {1, 0}, {-214, 92}, {360, 92}, kAmber,
                           "choose this car and race", kInk);
    drive.addBinding(m, "SelectCar");
    switchPanels(build, drive, build.play, &garage);
    switchPanels(build, drive, m.MainCamera.get(), m.GarageCamera.get());
    clickForward(build, drive);
    m.PlayLockBtn = &lockOverlay(s, garage, "DriveLock", {1, 0}, {-214, 92}, {360, 92}, "buy it to drive it");
    m.PlayLockBtn->setActive(false);

    Button& buy = button(s, garage, "BuyButton", "BUY", {1, 0}, {-214, 196}, {360, 84}, kGreen);
    GameObject& caption = *buy.gameObject().findChild("Text");
    caption.getComponent<Text>()->setAlignment(TextAlignment::MiddleLeft);
    caption.getComponent<RectTransform>()->place({0, 0.5f}, {110, 0}, {160, 70});
    coin(s, buy.gameObject(), {1, 0.5f}, {-170, 0}, 36);
    m.CarPrice =
        &text(s, buy.gameObject(), "CarPrice", "", {1, 0.5f}, {-80, 0}, {140, 60}, 32, colors::kWhite, 5);
    buy.addBinding(m, "BuyVehicle");
    clickForward(build, buy);
    m.BuyCarBtn = &buy.gameObject();
    m.BuyCarBtn->setActive(false);
}

// Along the top: the paints, as round swatches.
void buildPaints(MenuBuild& build, GameObject& garage) {
    Scene& s = build.scene;
    MenuManagerScippt& m = build.menu;
    const float width = 96 + static_cast<float>(m.Colors.size()) * 54;
    GameObject& paints = card(s, garage, "Paints", {0.5f, 1}, {0, -122}, {width, 66}, kShade);
    text(s, paints, "Label", "Paint", {0, 0.5f}, {48, 0}, {80, 40}, 22, kMuted);
    for (std::size_t i = 0; i < m.Colors.size(); ++i) {
        Button& swatch = roundButton(s, paints, "Paint" + std::to_string(i), "", "", {0, 0.5f},
                                     {106 + static_cast<float>(i) * 54, 0}, 44, m.Colors[i]);
        swatch.addBinding(m, "ChangeCarColor", Value(static_cast<int>(i)));
    }
    m.ColorShow = &paints;
}

// The buy-result message in the middle of the screen.
void buildBuyMessage(MenuBuild& build, GameObject& garage) {
    Scene& s = build.scene;
    GameObject& message = card(s, garage, "BuyMessage", {0.5f, 0.5f}, {0, 190}, {480, 84}, kCard);
    message.getComponent<Image>()->setRaycastTarget(false);
    build.menu.VehiclePurchasingInfoText =
        &text(s, message, "Text", "", {0.5f, 0.5f}, {0, 0}, {460, 70}, 34, kAmber);
    message.setActive(false);
    build.menu.InsufficeintScorePanel = &message;
}

}  // namespace

void buildGarageScreen(MenuBuild& build) {
    Scene& s = build.scene;
    MenuManagerScippt& m = build.menu;
    GameObject& garage = ui::box(s, build.canvas, "Garage", {0.5f, 0.5f}, {0, 0}, {1280, 720});
    garage.getComponent<RectTransform>()->stretch();
    build.garage = &garage;

    Button& back = screenHeader(build, garage, "Garage");
    back.addBinding(m, "bac");
    switchPanels(build, back, build.main, &garage);
    clickBack(build, back);

    Button& previous =
        roundButton(s, garage, "PreviousCar", "arrow_left", "", {0, 0.5f}, {70, 40}, 92, kCardLight);
    previous.addBinding(m, "PreviousCar");
    clickForward(build, previous);
    Button& next = roundButton(s, garage, "NextCar", "arrow_right", "", {1, 0.5f}, {-70, 40}, 92, kCardLight);
    next.addBinding(m, "NextCar");
    clickForward(build, next);

    buildCarCard(build, garage);
    buildPaints(build, garage);
    buildActions(build, garage);
    buildBuyMessage(build, garage);

    // The screen's frame comes together from its edges each time it opens. What the car on the
    // stand switches (the drive lock, the buy button, the paints) stands still: a lock still sliding
    // in would leave a car that is for sale drivable for a moment.
    for (const char* part : {"BackButton", "Title", "BuyMessage"})
        slideIn(*garage.findChild(part), SlideType::FromTop, slide::kSteady);
    for (const char* part : {"PreviousCar", "CarCard"})
        slideIn(*garage.findChild(part), SlideType::FromLeft, slide::kSteady);
    slideIn(*garage.findChild("NextCar"), SlideType::FromRight, slide::kSteady);
    garage.addComponent<CarUnlocksystem>();
    garage.setActive(false);
}

}  // namespace tv::menu
