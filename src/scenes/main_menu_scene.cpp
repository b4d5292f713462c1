/*
 * Builds the menu scene: a manager object, a canvas, the 3D backdrops, and the screens and dialogs
 * over them. One MenuBuild passes from builder to builder; objects made by one are stored there or
 * in the manager for later ones to pick up, so the order of calls at the end matters. Buttons act
 * through addBinding, which ties them to a handler by name, and one button may carry several
 * bindings. The main panel's links to other panels are bound near the end, because those panels
 * are built after it.
 */
#include "scenes/main_menu_scene.hpp"

#include "content/garage_lineup.hpp"
#include "content/menu_texts.hpp"
#include "frontend/HiddenWithoutAds.hpp"
#include "frontend/MenuManagerScippt.hpp"
#include "frontend/PANEL_OFF.hpp"
#include "frontend/blinkscript.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/surface/platform.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_animation.hpp"
#include "scenes/main_menu_parts.hpp"
#include "scenes/menu_widgets.hpp"
#include "scenes/scene_motion.hpp"
#include "scenes/scene_opener.hpp"
#include "scenes/ui_builder.hpp"
#include "state/pref_keys.hpp"
#include "state/scene_names.hpp"

namespace tv {
namespace menu {

// The sound is one more binding beside the button's real actions, so this may be called before or
// after those are added.
void clickForward(MenuBuild& build, Button& button) {
    button.addBinding(build.menu, "Playsound");
}

void clickBack(MenuBuild& build, Button& button) {
    button.addBinding(build.menu, "BackBtnSound");
}

// Takes the pointers as they are at the time of the call, so both panels must exist by then; a
// null one just leaves its half out. Calls on the same button add up: the showroom's back button
// uses two, one to hide its screen and one to swap the hall's camera for the garage.
void switchPanels(MenuBuild& build, Button& button, GameObject* open, GameObject* close) {
    if (close)
        button.addBinding(build.menu, "DeActivatePanel", Value(close));
    if (open)
        button.addBinding(build.menu, "ActivatePanel", Value(open));
}

// Returns the back button with neither action nor sound; the caller binds both, since where "back"
// leads differs from screen to screen.
Button& screenHeader(MenuBuild& build, GameObject& screen, const char* title) {
    Button& back =
        roundButton(build.scene, screen, "BackButton", "arrow_left", "", {0, 1}, {62, -48}, 64, kCardLight);
    text(build.scene, screen, "Title", title, {0, 1}, {430, -48}, {620, 60}, 34, colors::kWhite, 3);
    return back;
}

namespace {

// A glow behind a button that pulses until the first-time highlights are switched off.
GameObject& highlight(Scene& scene, GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 at,
                      glm::vec2 size) {
    // The glow is 22 larger than the button in both directions, so 11 shows on each side: a 380 x
    // 104 button gets a 402 x 126 glow.
    GameObject& glow =
        card(scene, parent, name, anchor, at, size + glm::vec2(22), {1.0f, 0.78f, 0.3f, 0.55f});
    // The rim reaches past the button, so it must not catch presses itself.
    glow.getComponent<Image>()->setRaycastTarget(false);
    auto& pulse = glow.addComponent<UiAnimation>();
    pulse.setPeriod(1.1f);
    pulse.setScaleAmplitude(0.05f);
    pulse.setAlphaAmplitude(0.8f);
    return glow;
}

// The one flag settles three things: music loops, starts by itself and plays at 0.45, while an
// effect plays once at 0.2 and waits to be triggered.
AudioSource& sound(Scene& scene, const char* name, const char* clip, bool music) {
    GameObject& object = scene.createObject(name);
    auto& source = object.addComponent<AudioSource>();
    source.clip = clip;
    source.loop = music;
    source.volume = music ? 0.45f : 0.2f;
    source.playOnAwake = music;
    return source;
}

void buildSounds(MenuBuild& build) {
    build.menu.SelectBtnSound = &sound(build.scene, "SelectSound", "click", false);
    // The manager holds the music as a game object, not as an audio source like the two effects,
    // hence the extra step.
    build.menu.MainMenuSound = &sound(build.scene, "MenuMusic", "music2", true).gameObject();
    build.menu.BackBtnSoundd = &sound(build.scene, "BackSound", "back", false);
}

// Always on screen: the coin balance, and the video that pays 500 coins where videos can be shown.
void buildTopBar(MenuBuild& build) {
    Scene& s = build.scene;
    GameObject& bar = ui::box(s, build.canvas, "TopBar", {1, 1}, {-150, -48}, {240, 58});
    GameObject& balance = card(s, bar, "Balance", {0.5f, 0.5f}, {0, 0}, {240, 58}, kShade);
    coin(s, balance, {0, 0.5f}, {34, 0}, 38);
    build.menu.TotalScore =
        &text(s, balance, "TotalScore", "0", {0, 0.5f}, {140, 0}, {160, 50}, 30, kGold, 5);
    // Placed outside the bar's own box, yet still its child so that it slides in with it. The
    // bar's left edge is at -120 from its centre and this button spans -300 to -130, which leaves
    // a gap of 10.
    Button& video =
        button(s, bar, "Get500Coins", "+500", {0.5f, 0.5f}, {-215, 0}, {170, 58}, kGreen, "watch a video");
    video.addBinding(build.menu, "Get500Coins");
    clickForward(build, video);
    video.gameObject().addComponent<HiddenWithoutAds>();
    slideIn(bar, SlideType::FromTop, slide::kSteady);
}

void buildMainPanel(MenuBuild& build) {
    Scene& s = build.scene;
    GameObject& main = ui::box(s, build.canvas, "MainPanel", {0.5f, 0.5f}, {0, 0}, {1280, 720});
    main.getComponent<RectTransform>()->stretch();
    // The same object goes under three names. build.main is the one buildTip and wireMainPanel
    // use, so this builder has to run before them.
    build.main = &main;
    build.menu.mainmenupenal = &main;
    build.menu.menuPanel = &main;

    // The name, over the evening sky.
    GameObject& title = ui::box(s, main, "TitleBlock", {0, 1}, {330, -150}, {560, 190});
    text(s, title, "Name", "TORVANTA", {0.5f, 0.5f}, {0, 30}, {560, 120}, 104, kAmber, 3);
    text(s, title, "Tagline", "highway traffic racing", {0.5f, 0.5f}, {4, -52}, {560, 44}, 30, colors::kWhite,
         3);

    // The column of things to do.
    const glm::vec2 column{1, 0.5f};
    // The glows repeat the position and size of their buttons below, so a button that is moved or
    // resized needs the same change here.
    build.hints.BtnPlayBklink = &highlight(s, main, "PlayHint", column, {-250, 118}, {380, 104});
    build.hints.BtnCarslcBklink = &highlight(s, main, "GarageHint", column, {-250, 2}, {380, 84});
    Button& play = button(s, main, "PlayButton", "PLAY", column, {-250, 118}, {380, 104}, kAmber,
                          "pick a mode and a level", kInk);
    play.addBinding(build.menu, "RacePlayClick");
    clickForward(build, play);
    Button& garage =
        button(s, main, "GarageButton", "GARAGE", column, {-250, 2}, {380, 84}, kTeal, "cars and paint");
    garage.addBinding(build.menu, "CarSpawn");
    garage.addBinding(build.menu, "CheckVehicle");
    clickForward(build, garage);
    Button& circuit = button(s, main, "CircuitButton", "CIRCUIT RACE", column, {-250, -100}, {380, 84}, kBlue,
                             "laps against rivals");
    clickForward(build, circuit);
    // This button leaves for another scene instead of switching panels, so wireMainPanel has
    // nothing to add to it.
    auto& opener = main.addComponent<SceneOpener>();
    circuit.addBinding(opener, "Open", Value(std::string(scenes::MenuLive)));
    Button& settings = button(s, main, "SettingsButton", "SETTINGS", column, {-250, -202}, {380, 84},
                              kCardLight, "steering, sound, vibration");
    settings.addBinding(build.menu, "EventMessage", Value(std::string("settings btn click")));
    clickForward(build, settings);

    // A steering wheel on the play button, turning as if the race had begun.
    turningWheel(s, play.gameObject(), {0, 0.5f}, {40, 0}, 50, kInk, -90);

    // Each time the panel shows, the name comes in from the left and the column from the right,
    // one button after another.
    slideIn(title, SlideType::FromLeft, slide::kSlow);
    const float cascade[] = {0.3f, 0.26f, 0.23f, 0.2f};
    // A glow shares its button's row and thus its slide value, which keeps the two together as
    // they come in; null marks a row without one. The rows, the cascade values and the loop's
    // count of 4 must stay in step.
    GameObject* rows[][2] = {{&play.gameObject(), build.hints.BtnPlayBklink.get()},
                             {&garage.gameObject(), build.hints.BtnCarslcBklink.get()},
                             {&circuit.gameObject(), nullptr},
                             {&settings.gameObject(), nullptr}};
    for (int i = 0; i < 4; ++i)
        for (GameObject* part : rows[i])
            if (part)
                slideIn(*part, SlideType::FromRight, cascade[i]);

    // A row of small buttons along the bottom: share, post, other games, quit.
    const struct {
        const char* name;
        const char* caption;
        float width;
        Color color;
        const char* operation;  ///< the menu's own handler, if it has one
        // Chooses the sound: the forward click if true, the back sound if false.
        bool forward;
    } small[] = {{"ShareButton", "Share", 118, kBlue, "ShareBtn", true},
                 {"PostButton", "Post", 104, kBlue, "FaceBookBtn", true},
                 {"MoreButton", "More games", 182, kBlue, "MoreBtn", true},
                 {"QuitButton", "Quit", 104, kRed, nullptr, false}};
    // x is the left edge of the next button, while a button is placed by its centre, hence the
    // half width. Share is centred at 40 + 59 = 99, then x moves on by 118 + 14 to 172, which puts
    // Post at 224.
    float x = 40;
    for (const auto& item : small) {
        Button& b = button(s, main, item.name, item.caption, {0, 0}, {x + item.width * 0.5f, 48},
                           {item.width, 54}, item.color);
        b.gameObject().getComponent<Image>()->setSprite("pill");
        x += item.width + 14;
        if (item.operation)
            b.addBinding(build.menu, item.operation);
        if (item.forward)
            clickForward(build, b);
        else
            clickBack(build, b);
        slideIn(b.gameObject(), SlideType::FromBottom, slide::kSteady);
    }

    // The panels these buttons open are wired once the panels exist (see wireMainPanel).
}

// The main panel's buttons open screens that are built after it.
void wireMainPanel(MenuBuild& build) {
    GameObject& main = *build.main;
    // Buttons are found by the names buildMainPanel gave them, so a name changed there must be
    // changed here too.
    auto buttonOf = [&main](const char* name) { return main.findChild(name)->getComponent<Button>(); };
    switchPanels(build, *buttonOf("PlayButton"), build.play, &main);
    switchPanels(build, *buttonOf("GarageButton"), build.garage, &main);
    switchPanels(build, *buttonOf("SettingsButton"), build.settings, &main);
    // Nothing is closed for this button and the next: their panels open over the main panel, which
    // stays in place.
    switchPanels(build, *buttonOf("QuitButton"), build.menu.quitConfirmWindow.get(), nullptr);
    // Looked up by name on the canvas. If no such child were found, switchPanels would skip the
    // null and the button would open nothing.
    switchPanels(build, *buttonOf("MoreButton"), build.canvas.findChild("MoreGames"), nullptr);
}

// A tip along the bottom for the first seconds of each visit.
void buildTip(MenuBuild& build) {
    const std::vector<std::string>& tips = build.texts.tips;
    if (tips.empty())
        return;
    Scene& s = build.scene;
    // Drawn once, while the scene is built. The upper bound has to be exclusive for the index to
    // be valid: 5 tips need 0 to 4.
    const std::string& tip =
        tips[static_cast<std::size_t>(s.engine().random().range(0, static_cast<int>(tips.size())))];
    // Sized to clear the row of small buttons: on a canvas 1280 wide the strip runs from 608 to
    // 1240, and the Quit button ends at 590.
    GameObject& strip = card(s, *build.main, "Tip", {1, 0}, {-356, 48}, {632, 50}, kShade);
    strip.getComponent<Image>()->setRaycastTarget(false);
    text(s, strip, "Text", tip, {0.5f, 0.5f}, {0, 0}, {616, 44}, 19, colors::kWhite);
    strip.addComponent<PANEL_OFF>().tipCanVas = &strip;
    slideIn(strip, SlideType::FromBottom, slide::kSlow);
}

// Shown the moment a level button is pressed, until the level scene takes over.
void buildLoadingPicture(MenuBuild& build) {
    Scene& s = build.scene;
    // Fully opaque, and made after the other screens so that it covers them.
    GameObject& loading = ui::panel(s, build.canvas, "LoadingImage", {0.04f, 0.05f, 0.08f, 1});
    text(s, loading, "Name", "TORVANTA", {0.5f, 0.5f}, {0, 60}, {900, 120}, 88, kAmber);
    text(s, loading, "Words", "Loading the road...", {0.5f, 0.5f}, {0, -30}, {900, 50}, 34, colors::kWhite);
    loading.setActive(false);
    build.menu.LoadingImag = &loading;
}

}  // namespace
}  // namespace menu

void buildMainMenuScene(Scene& scene) {
    using namespace menu;
    Engine& engine = scene.engine();
    GameObject& managerObject = scene.createObject("MenuManager");
    MenuManagerScippt& manager = managerObject.addComponent<MenuManagerScippt>();
    blinkscript& hints = managerObject.addComponent<blinkscript>();
    GameObject& canvas = ui::canvas(scene, "MenuCanvas");
    // A local that ends with this function. What must last longer has to be kept by the scene, the
    // manager, the hints or a button's binding.
    MenuBuild build{scene, canvas, manager, hints, menuTexts(engine)};

    // The garage's data: its cars on the stand, their prices and paints.
    const GarageLineup& lineup = garageLineup(engine);
    manager.PlayerVehicles = garageShowroomPrefabs(engine);
    // Prices and paints are added in the lineup's order, so one index, such as currentVehicle,
    // picks the price and paint of the same car.
    for (std::size_t i = 0; i < lineup.cars.size(); ++i) {
        manager.CarUnlockingScore.push_back(lineup.cars[i].price);
        manager.carsMaterial.push_back(garageBodyPaint(engine, static_cast<int>(i)));
    }
    manager.Colors = lineup.paints;
    // The garage opens on the car the player drives now.
    const int selected = engine.platform().store.getInt(keys::SelectedVehicle);
    // A stored index outside the lineup falls back to the first car: with 10 cars, 0 to 9 are
    // kept, while -1 or 10 gives 0.
    manager.currentVehicle = selected >= 0 && selected < static_cast<int>(lineup.cars.size()) ? selected : 0;

    buildSounds(build);
    buildMenuWorld(build);
    buildShowroom(build);
    buildMainPanel(build);
    buildPlayScreen(build);
    buildGarageScreen(build);
    buildLineupHall(build);
    // Needs the row and camera from buildLineupHall, the garage panel in build.garage, and the
    // garage camera from buildShowroom, so it can't move above them.
    buildShowroomScreen(build);
    buildTopBar(build);
    buildDialogs(build);
    buildTip(build);
    // Comes after the screens and dialogs: switchPanels would take a panel not yet built as null
    // and leave it out without a word.
    wireMainPanel(build);
    buildLoadingPicture(build);
}

}  // namespace tv
