/*
 * Builds the race's whole interface on one canvas and stores the parts the race must reach in
 * GamePlay's fields: labels, warnings, panels, buttons and the loading bar. Control comes back
 * through bindings, where a button names a method of the race or the camera and may carry an
 * argument. The build steps share state through those fields, so their order matters: the top bar
 * supplies the pause button that the panels step binds, and the panels must exist before their
 * slides are added.
 */
#include "scenes/circuit_race_hud.hpp"

#include <string>

#include "circuit/GamePlay.hpp"
#include "content/game_driving_controls.hpp"
#include "level/RCCButtons.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_animation.hpp"
#include "platform/vehicle/follow_camera.hpp"
#include "presentation/MouseLock.hpp"
#include "scenes/circuit_race_view.hpp"
#include "scenes/menu_widgets.hpp"
#include "scenes/scene_motion.hpp"
#include "scenes/speed_readout.hpp"
#include "scenes/ui_builder.hpp"
#include "state/object_names.hpp"
#include "state/scene_names.hpp"

namespace tv {
namespace {

// The fourth number is opacity: cards over the running race let it show through at 0.72, while
// panel cards at 0.94 nearly cover it.
constexpr Color kCard{0.05f, 0.07f, 0.10f, 0.72f};
constexpr Color kPanelCard{0.07f, 0.09f, 0.13f, 0.94f};
constexpr Color kDim{0, 0, 0, 0.5f};
constexpr Color kAccent{1, 0.78f, 0.2f, 1};
constexpr Color kMuted{0.72f, 0.78f, 0.86f, 1};
constexpr Color kGreen{0.16f, 0.62f, 0.32f, 1};
constexpr Color kBlue{0.15f, 0.45f, 0.85f, 1};
constexpr Color kGrey{0.34f, 0.37f, 0.43f, 1};
constexpr Color kRed{0.84f, 0.2f, 0.17f, 1};
constexpr Color kWarning{0.92f, 0.42f, 0.08f, 0.92f};

// A card with a small caption over a big value; returns the value's text.
Text& readout(Scene& scene, GameObject& canvas, const char* name, const char* caption, const char* value,
              glm::vec2 anchor, glm::vec2 at, glm::vec2 size, const Color& valueColour = colors::kWhite) {
    GameObject& card = menu::card(scene, canvas, name, anchor, at, size, kCard);
    ui::label(scene, card, "Label", caption, {0.5f, 1}, {0, -16}, {size.x - 10, 24}, 19, kMuted);
    // The value hangs from the card's bottom edge at 0.36 of its height, so an 80 high card puts
    // it 28.8 up, clear of the caption, which hangs from the top edge.
    return ui::label(scene, card, "Value", value, {0.5f, 0}, {0, size.y * 0.36f}, {size.x - 10, 46}, 40,
                     valueColour);
}

// Must run before buildPanels, which looks up the Button on the object stored here as gp.PauseBtn.
void buildTopBar(Scene& scene, GameObject& canvas, GamePlay& gp, FollowCamera& camera) {
    scene.createObject("Rank", &canvas).addComponent<RankReadout>().rankText =
        &readout(scene, canvas, "RankCard", "POSITION", "--", {0, 1}, {120, -52}, {200, 80}, kAccent);
    // Shown on lap circuits only (the race does that).
    GameObject& laps = menu::card(scene, canvas, "LapCard", {0, 1}, {120, -142}, {200, 70}, kCard);
    // Two fields one letter apart: LapInfoTxt holds the whole card, so hiding it takes the caption
    // along, while LapInfoText is the label inside it.
    gp.LapInfoTxt = &laps;
    gp.LapInfoText = &ui::label(scene, laps, "Lap", "Lap : 1/4", {0.5f, 0.5f}, {0, 0}, {190, 50}, 32);
    Text& clock = readout(scene, canvas, "TimerCard", "PAR TIME", "--:--:--", {0.5f, 1}, {0, -52}, {240, 80});
    // Added switched off, so the clock doesn't animate from the start.
    clock.gameObject().addComponent<UiAnimation>().setEnabled(false);
    gp.TimeShow = &clock;
    GameObject& speed = menu::card(scene, canvas, "SpeedCard", {0.5f, 0}, {0, 64}, {220, 64}, kCard);
    speed.addComponent<SpeedReadout>().speedText =
        &ui::label(scene, speed, "Speed", "0 km/h", {0.5f, 0.5f}, {0, 0}, {210, 50}, 36);

    Button& pause = menu::button(scene, canvas, "PauseButton", "II", {1, 1}, {-66, -52}, {80, 80},
                                 {0.1f, 0.12f, 0.16f, 0.8f});
    // RaceKeys reads this too: while the button is hidden, the pause key doesn't pause either.
    gp.PauseBtn = &pause.gameObject();
    Button& view = menu::button(scene, canvas, "CameraButton", "VIEW", {1, 1}, {-166, -52}, {100, 80},
                                {0.1f, 0.12f, 0.16f, 0.8f});
    // Bound by name, so the string has to match the name the camera offers the method under; the
    // compiler won't catch a mismatch.
    view.addBinding(camera, "NextView");
    gp.Camraoption = &view.gameObject();
}

void buildMessages(Scene& scene, GameObject& canvas, GamePlay& gp) {
    // Starts empty, so nothing shows in the middle of the screen until a text is set.
    gp.RaceInfo = &ui::label(scene, canvas, "Countdown", "", {0.5f, 0.6f}, {0, 0}, {1000, 200}, 150, kAccent);
    // Both warnings take the same spot on the screen, so they would cover each other if shown
    // together.
    GameObject& right = menu::card(scene, canvas, "RightArrow", {0.5f, 0.76f}, {0, 0}, {420, 80}, kWarning);
    ui::label(scene, right, "Text", "SHARP RIGHT  >>", {0.5f, 0.5f}, {0, 0}, {400, 64}, 40);
    gp.RightArrow = &right;
    GameObject& left = menu::card(scene, canvas, "LeftArrow", {0.5f, 0.76f}, {0, 0}, {420, 80}, kWarning);
    ui::label(scene, left, "Text", "<<  SHARP LEFT", {0.5f, 0.5f}, {0, 0}, {400, 64}, 40);
    gp.LeftArrow = &left;
    // Each warning sweeps in from the side the bend turns to, every time it comes up.
    slideIn(right, SlideType::FromRight, slide::kQuick);
    slideIn(left, SlideType::FromLeft, slide::kQuick);
    Text& banner =
        ui::label(scene, canvas, "TrackName", "", {0.5f, 1}, {0, -118}, {900, 40}, 30, colors::kWhite);
    scene.createObject("Banner", &canvas).addComponent<TrackBanner>().title = &banner;
}

GameObject& resultPanel(Scene& scene, GameObject& canvas, const char* name, const char* title,
                        const Color& titleColour, glm::vec2 size) {
    // The shade is the parent of the card, title and buttons, so switching this one object shows
    // or hides them all.
    GameObject& panel = ui::panel(scene, canvas, name, kDim);
    menu::card(scene, panel, "Card", {0.5f, 0.5f}, {0, 0}, size, kPanelCard);
    // Placed 62 below the card's top edge whatever its height: a 420 high card gives 210 - 62 =
    // 148 above the centre.
    ui::label(scene, panel, "Title", title, {0.5f, 0.5f}, {0, size.y * 0.5f - 62}, {size.x - 40, 72}, 54,
              titleColour);
    // Up only when the race puts it up (the race hides it at start all the same).
    panel.setActive(false);
    // Callers go on adding texts and buttons to the panel while it is inactive.
    return panel;
}

// The caller gives the positions, measured from the panel's centre, because the win panel has to
// leave room for a third button and the loss panel doesn't.
void homeAndRestart(Scene& scene, GameObject& panel, GamePlay& gp, float y, float homeX, float restartX) {
    menu::button(scene, panel, "HomeBtn", "MENU", {0.5f, 0.5f}, {homeX, y}, {160, 68}, kGrey)
        .addBinding(gp, "LoadScene", Value(std::string(scenes::MenuLive)));
    menu::button(scene, panel, "RestartBtn", "RACE AGAIN", {0.5f, 0.5f}, {restartX, y}, {220, 68}, kBlue)
        .addBinding(gp, "RestartLevel");
}

// The time and the standing at the result, written by the race's stopwatch.
void resultLines(Scene& scene, GameObject& panel, RaceStopwatch& watch) {
    // Appended rather than assigned: the win and loss panels each add a pair of labels to the same
    // stopwatch, and both lists keep the same panel order.
    watch.rankTexts.push_back(
        &ui::label(scene, panel, "Standing", "", {0.5f, 0.5f}, {0, 40}, {560, 44}, 32, kAccent));
    watch.timeTexts.push_back(&ui::label(scene, panel, "Time", "", {0.5f, 0.5f}, {0, -10}, {560, 40}, 30));
}

void buildPanels(Scene& scene, GameObject& canvas, GamePlay& gp) {
    GameObject& pause = resultPanel(scene, canvas, "LevelPaused", "PAUSED", colors::kWhite, {560, 420});
    // The panel travels as the bound argument, as RaceKeys also passes it when it calls
    // ResumeButton itself.
    menu::button(scene, pause, "ResumeBtn", "RESUME", {0.5f, 0.5f}, {0, 60}, {300, 72}, kGreen)
        .addBinding(gp, "ResumeButton", Value(&pause));
    menu::button(scene, pause, "RestartBtn", "RESTART", {0.5f, 0.5f}, {0, -24}, {300, 64}, kBlue)
        .addBinding(gp, "RestartLevel");
    menu::button(scene, pause, "HomeBtn", "MENU", {0.5f, 0.5f}, {0, -102}, {300, 64}, kGrey)
        .addBinding(gp, "LoadScene", Value(std::string(scenes::MenuLive)));
    gp.LevelPaused = &pause;
    // The pause button was made with the top bar but is bound only here, since the binding needs
    // the panel it is to show.
    gp.PauseBtn->getComponent<Button>()->addBinding(gp, "Pausebutton", Value(&pause));

    // Sits on an object of its own, not on a result panel, because those start inactive and the
    // one stopwatch serves both.
    auto& watch = scene.createObject("RaceStopwatch").addComponent<RaceStopwatch>();
    watch.race = &gp;
    GameObject& win = resultPanel(scene, canvas, "LevelComplete", "YOU WIN!", kAccent, {640, 420});
    resultLines(scene, win, watch);
    // Three buttons across the card, a gap between each.
    homeAndRestart(scene, win, gp, -120, -215, 0);
    // With widths of 160, 220 and 160 the buttons span -295 to -135, -110 to 110 and 135 to 295,
    // leaving gaps of 25 and the same margin inside the 640 wide card.
    menu::button(scene, win, "NextBtn", "NEXT", {0.5f, 0.5f}, {215, -120}, {160, 68}, kGreen)
        .addBinding(gp, "NextBtn");
    gp.LevelComplete = &win;

    GameObject& loss = resultPanel(scene, canvas, "LevelFailed", "RACE LOST", kRed, {600, 400});
    ui::label(scene, loss, "Text", "Someone was quicker. Have another go!", {0.5f, 0.5f}, {0, 92}, {560, 36},
              26, kMuted);
    resultLines(scene, loss, watch);
    // Only two buttons here: they span -205 to -45 and -5 to 215, with a gap of 40.
    homeAndRestart(scene, loss, gp, -110, -125, 105);
    gp.LevelFailed = &loss;
}

void buildLoading(Scene& scene, GameObject& canvas, GamePlay& gp) {
    GameObject& loading = ui::panel(scene, canvas, "Loading", {0.02f, 0.03f, 0.05f, 0.96f});
    ui::label(scene, loading, "Text", "LOADING", {0.5f, 0.5f}, {0, 70}, {600, 80}, 52, kAccent);
    GameObject& track =
        menu::card(scene, loading, "Bar", {0.5f, 0.5f}, {0, -10}, {640, 28}, {0.2f, 0.22f, 0.26f, 1});
    GameObject& fill = ui::panel(scene, track, "Fill", kAccent, 3);
    Image& fillImage = *fill.getComponent<Image>();
    fillImage.setFillMethod(FillMethod::Horizontal);
    auto& bar = track.addComponent<Slider>();
    // The bar counts in percent, so a value of 25 fills a quarter of it; progress given as 0 to 1
    // would barely show.
    bar.setRange(0, 100);
    bar.setFillImage(&fillImage);
    gp.ProgressSlider = &bar;
    gp.LoadingText = &ui::label(scene, loading, "Percent", "0%", {0.5f, 0.5f}, {0, -60}, {300, 50}, 36);
    turningWheel(scene, loading, {0.5f, 0.5f}, {-380, -10}, 56, kAccent, -150);
    // Hidden until a load begins; the bar and percent label are children, so they appear with it.
    loading.setActive(false);
    gp.LoadImage = &loading;
}

}  // namespace

// Returns the canvas so the caller can add to it. The scene owns everything built here, and gp and
// camera must outlive the buttons bound to them.
GameObject& buildRaceHud(Scene& scene, GamePlay& gp, FollowCamera& camera) {
    GameObject& canvas = ui::canvas(scene, names::RCCCanvas);
    canvas.addComponent<RCCButtons>();
    buildGameDrivingControls(scene, canvas);
    buildTopBar(scene, canvas, gp, camera);
    buildMessages(scene, canvas, gp);
    buildPanels(scene, canvas, gp);
    buildLoading(scene, canvas, gp);
    // The panels that stop the race come down from the top over their shade, card, words and
    // buttons as one, each time they are shown (the race freezes behind a result: they slide by
    // frames, not by game time).
    for (GameObject* panel : {gp.LevelPaused.get(), gp.LevelComplete.get(), gp.LevelFailed.get()})
        slideChildrenIn(*panel, SlideType::FromTop, slide::kSteady);
    // The pointer keeps out of sight while the keys or a pad drive.
    canvas.addComponent<MouseLock>();
    return canvas;
}

}  // namespace tv
