// The menu's dialogs: settings, a mode's information, the quit window, the back key's panel and
// the other games.
#include "content/menu_texts.hpp"
#include "frontend/GAMES_LINKS.hpp"
#include "frontend/MenuManagerScippt.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "scenes/main_menu_parts.hpp"
#include "scenes/menu_widgets.hpp"
#include "scenes/ui_builder.hpp"

namespace tv::menu {
namespace {

// A steering tile: its own image is the frame the menu tints (red when chosen, white otherwise);
// the face inside carries the picture and the name.
GameObject& controlTile(MenuBuild& build, GameObject& parent, const char* name, const char* caption,
                        const char* picture, float x, const char* operation) {
    Scene& s = build.scene;
    // The frame is 200 by 150 and the face inside it 186 by 136, so a 7 unit edge stays visible on
    // each side. That edge is where the menu's tint shows.
    GameObject& tile = card(s, parent, name, {0.5f, 0.5f}, {x, 60}, {200, 150}, colors::kWhite);
    Button& press = tile.addComponent<Button>();
    press.setTargetImage(tile.getComponent<Image>());
    press.addBinding(build.menu, operation);
    GameObject& face = card(s, tile, "Face", {0.5f, 0.5f}, {0, 0}, {186, 136}, kCardLight);
    // The face covers most of the tile, so it is kept from taking the pointer; the tile's own
    // image is the one the button works with.
    face.getComponent<Image>()->setRaycastTarget(false);
    // The comparison goes through std::string because two const char pointers would compare
    // addresses, not letters. "tilt" and "arrows" are not icon names but cases put together from
    // parts; any other value is passed on as an icon name.
    if (std::string(picture) == "tilt") {
        // A phone leaning over.
        GameObject& phone = card(s, face, "Phone", {0.5f, 0.5f}, {0, 18}, {40, 66}, colors::kWhite);
        phone.getComponent<Image>()->setRaycastTarget(false);
        phone.transform().setLocalEulerAngles({0, 0, -22});
    } else if (std::string(picture) == "arrows") {
        icon(s, face, "Left", "arrow_left", {0.5f, 0.5f}, {-30, 18}, {60, 60});
        icon(s, face, "Right", "arrow_right", {0.5f, 0.5f}, {30, 18}, {60, 60});
    } else {
        icon(s, face, "Picture", picture, {0.5f, 0.5f}, {0, 18}, {72, 72});
    }
    text(s, face, "Text", caption, {0.5f, 0.5f}, {0, -44}, {180, 34}, 24);
    return tile;
}

// A switch shown as two buttons in one place, one of which is shown: "on" and "off".
void toggle(MenuBuild& build, GameObject& parent, const char* name, float y, const char* operation,
            Ref<GameObject>& on, Ref<GameObject>& off) {
    Scene& s = build.scene;
    // Object names grow from the one name: "Sound" gives SoundLabel, SoundOn and SoundOff.
    text(s, parent, std::string(name) + "Label", name, {0.5f, 0.5f}, {-160, y}, {260, 50}, 28, colors::kWhite,
         3);
    Button& onButton =
        button(s, parent, std::string(name) + "On", "On", {0.5f, 0.5f}, {170, y}, {200, 60}, kGreen);
    Button& offButton =
        button(s, parent, std::string(name) + "Off", "Off", {0.5f, 0.5f}, {170, y}, {200, 60}, kGrey);
    // Both buttons run the same operation, so the handler is not told which one was pressed. They
    // also share one position, and neither is hidden here: which one shows is up to the holder of
    // the two refs.
    for (Button* b : {&onButton, &offButton}) {
        b->addBinding(build.menu, operation);
        clickForward(build, *b);
    }
    // The refs are the menu manager's own fields, passed by reference, so these assignments are
    // what hands it the buttons.
    on = &onButton.gameObject();
    off = &offButton.gameObject();
}

// dialog() returns the object that is switched on and off as a whole and sets box to the panel
// inside it, where the contents go. The other builders below use the same pair.
void buildSettings(MenuBuild& build) {
    Scene& s = build.scene;
    MenuManagerScippt& m = build.menu;
    GameObject* box = nullptr;
    GameObject& settings = dialog(s, build.canvas, "Settings", {780, 560}, box);
    text(s, *box, "Title", "Settings", {0.5f, 1}, {0, -44}, {600, 56}, 40, kAmber);
    text(s, *box, "SteeringLabel", "Steering - press the chosen one again to close", {0.5f, 1}, {0, -96},
         {700, 34}, 20, kMuted);
    // The three tiles sit at -220, 0 and 220; at 200 wide they leave gaps of 20 and span -320 to
    // 320 in the 780 wide dialog.
    m.ButtonControlButton =
        &controlTile(build, *box, "ButtonControl", "Buttons", "arrows", -220, "ButtonControlsBtn");
    m.SteerControlButton =
        &controlTile(build, *box, "SteerControl", "Wheel", "steering_wheel", 0, "SteerControlsBtn");
    m.TiltControlButton = &controlTile(build, *box, "TiltControl", "Tilt", "tilt", 220, "TiltControlsBtn");
    toggle(build, *box, "Sound", -70, "SoundButton", m.SoundOnButton, m.SoundOffButton);
    toggle(build, *box, "Vibration", -146, "VibrationButton", m.VibrationOnButton, m.VibrationOffButton);
    Button& done = button(s, *box, "DoneButton", "Done", {0.5f, 0}, {0, 54}, {260, 66}, kAmber, "", kInk);
    // Closing goes through the menu's BackFunction and not through switchPanels, because hiding
    // the panel alone would leave the steering press counters as they were.
    done.addBinding(m, "BackFunction");
    settings.setActive(false);
    m.OptionPanel = &settings;
    build.settings = &settings;
}

// One panel serves all the modes. Its text starts empty, and the play screen's info buttons and
// locks pass their words to the menu's modeInfopanel_Click.
void buildModeInfo(MenuBuild& build) {
    Scene& s = build.scene;
    GameObject* box = nullptr;
    GameObject& info = dialog(s, build.canvas, "ModeInfo", {700, 280}, box);
    build.menu.modeinfoText = &text(s, *box, "Text", "", {0.5f, 0.5f}, {0, 40}, {660, 120}, 24);
    Button& ok = button(s, *box, "OkButton", "OK", {0.5f, 0}, {0, 56}, {220, 64}, kAmber, "", kInk);
    switchPanels(build, ok, nullptr, &info);
    clickBack(build, ok);
    info.setActive(false);
    build.menu.modeinfopanel1 = &info;
}

// The main panel's quit button opens this one; it closes by itself 15 s after a forward click.
void buildQuitWindow(MenuBuild& build) {
    Scene& s = build.scene;
    GameObject* box = nullptr;
    GameObject& quit = dialog(s, build.canvas, "QuitWindow", {600, 280}, box);
    text(s, *box, "Title", "Quit Torvanta?", {0.5f, 1}, {0, -60}, {560, 60}, 38);
    text(s, *box, "Words", "Your coins and cars are kept.", {0.5f, 1}, {0, -112}, {560, 40}, 22, kMuted);
    Button& yes = button(s, *box, "QuitButton", "Quit", {0.5f, 0}, {-130, 62}, {220, 70}, kRed);
    yes.addBinding(build.menu, "Button_QuitConfirm");
    Button& no = button(s, *box, "StayButton", "Stay", {0.5f, 0}, {130, 62}, {220, 70}, kAmber, "", kInk);
    // Staying goes through the menu manager, where the other dialogs' closing buttons mostly just
    // hide their panel.
    no.addBinding(build.menu, "CancelQuit");
    clickBack(build, no);
    quit.setActive(false);
    build.menu.quitConfirmWindow = &quit;
}

// What the back key opens wherever the player is: back to the main panel, quit, or stay.
void buildBackKeyPanel(MenuBuild& build) {
    Scene& s = build.scene;
    MenuManagerScippt& m = build.menu;
    GameObject* box = nullptr;
    GameObject& exit = dialog(s, build.canvas, "ExitPanel", {720, 280}, box);
    text(s, *box, "Title", "Leave this screen?", {0.5f, 1}, {0, -60}, {660, 60}, 38);
    Button& home = button(s, *box, "MainMenuButton", "Main menu", {0.5f, 0}, {-230, 66}, {210, 70}, kBlue);
    // This button gathers several bindings: the menu's own step back, then one that hides each
    // screen in the list. The pointers are read now, while building, so those screens must exist
    // already; one built later would be passed as null and stay open.
    home.addBinding(m, "bac");
    for (GameObject* screen : {build.play, build.garage, build.showroom, build.showroomCamera,
                               m.modeinfopanel1.get(), s.findPath("MenuCanvas/MoreGames")})
        switchPanels(build, home, nullptr, screen);
    // Closing the settings through their own back step also clears their press counters.
    home.addBinding(m, "BackFunction");
    // The main panel is opened once, here, together with closing this dialog; the bindings in the
    // loop only hide.
    switchPanels(build, home, build.main, &exit);
    Button& quit = button(s, *box, "QuitButton", "Quit", {0.5f, 0}, {0, 66}, {210, 70}, kRed);
    // This runs the same operation as the quit window's own Quit button, so the player is not
    // asked a second time.
    quit.addBinding(m, "Button_QuitConfirm");
    Button& stay = button(s, *box, "StayButton", "Stay", {0.5f, 0}, {230, 66}, {210, 70}, kAmber, "", kInk);
    // Nothing is opened, so the screen under the dialog stays as it was.
    switchPanels(build, stay, nullptr, &exit);
    clickBack(build, stay);
    exit.setActive(false);
    m.exitpanel = &exit;
}

// The other games, each a tile that opens its link.
void buildMoreGames(MenuBuild& build) {
    Scene& s = build.scene;
    GameObject* box = nullptr;
    GameObject& more = dialog(s, build.canvas, "MoreGames", {860, 420}, box);
    text(s, *box, "Title", "More games", {0.5f, 1}, {0, -50}, {700, 56}, 38, kAmber);
    auto& links = more.addComponent<GAMES_LINKS>();
    const char* operations[] = {"Game1", "Game2", "Game3", "Game4"};
    const Color tints[] = {kBlue, kTeal, {0.62f, 0.34f, 0.78f, 1}, kRed};
    for (int i = 0; i < 4; ++i) {
        // The titles are read by position, so the texts must hold at least four, in the order of
        // the operations and tints above.
        const std::string& title = build.texts.moreGames[static_cast<std::size_t>(i)];
        // Names count from 1 to match the operations: i = 0 makes "Game1". The centres fall at
        // -300, -100, 100 and 300, which leaves 20 between tiles 180 wide.
        Button& game = button(s, *box, std::string("Game") + std::to_string(i + 1), title, {0.5f, 0.5f},
                              {-300 + static_cast<float>(i) * 200, 10}, {180, 150}, tints[i], "open");
        game.addBinding(links, operations[i]);
        clickForward(build, game);
    }
    Button& close = button(s, *box, "CloseButton", "Close", {0.5f, 0}, {0, 54}, {220, 62}, kCardLight);
    switchPanels(build, close, nullptr, &more);
    clickBack(build, close);
    more.setActive(false);
}

}  // namespace

// The back key's panel comes last because it reads modeinfopanel1 and looks up
// MenuCanvas/MoreGames while it is built. The play, garage and showroom screens must be built
// before this call for the same reason.
void buildDialogs(MenuBuild& build) {
    buildSettings(build);
    buildModeInfo(build);
    buildQuitWindow(build);
    buildMoreGames(build);
    buildBackKeyPanel(build);
}

}  // namespace tv::menu
