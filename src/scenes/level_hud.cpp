/*
 * Builds the in-level overlay on one canvas and hands its changing parts to the GameMangerScript
 * by filling its reference fields. Other pieces are marked with tags or fixed object names
 * instead, such as the score, the coins and the nitro gauge. Control flows back through button
 * bindings, which name a method of the controller or of a helper component as a string.
 * buildLevelHud calls the builders in drawing order, since later children lie over earlier ones.
 * slideResultPanels must run last, because it reads the fields that the builders have filled.
 */
#include "scenes/level_hud.hpp"

#include <string>

#include "content/game_driving_controls.hpp"
#include "level/Congrats_panel.hpp"
#include "level/GameMangerScript.hpp"
#include "level/RCCButtons.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "player/Horn_script.hpp"
#include "presentation/MouseLock.hpp"
#include "scenes/hide_after_seconds.hpp"
#include "scenes/level_pause_settings.hpp"
#include "scenes/panel_switch.hpp"
#include "scenes/scene_motion.hpp"
#include "scenes/speed_readout.hpp"
#include "scenes/ui_builder.hpp"
#include "state/object_names.hpp"
#include "state/scene_names.hpp"
#include "state/tags.hpp"

namespace tv {
namespace {

// The alpha sets how much of the road shows through: 0.72 for cards over the drive, 0.94 for panel
// cards that must be read, and half-black for the shade behind those.
constexpr Color kCard{0.05f, 0.07f, 0.10f, 0.72f};
constexpr Color kPanelCard{0.07f, 0.09f, 0.13f, 0.94f};
constexpr Color kDim{0, 0, 0, 0.5f};
constexpr Color kAccent{1, 0.78f, 0.2f, 1};
constexpr Color kMuted{0.72f, 0.78f, 0.86f, 1};
constexpr Color kGreen{0.16f, 0.62f, 0.32f, 1};
constexpr Color kBlue{0.15f, 0.45f, 0.85f, 1};
constexpr Color kGrey{0.34f, 0.37f, 0.43f, 1};
constexpr Color kRed{0.84f, 0.2f, 0.17f, 1};
constexpr Color kGold{0.93f, 0.64f, 0.1f, 1};

// The anchor is a fraction of the parent, with y upwards, and the position is an offset from it.
// HitsCard with anchor {0, 1} and position {140, -52} therefore stays 140 right of and 52 below
// the top left corner at any canvas width.
GameObject& card(Scene& scene, GameObject& parent, const std::string& name, glm::vec2 anchor,
                 glm::vec2 position, glm::vec2 size, const Color& color = kCard) {
    GameObject& box = ui::box(scene, parent, name, anchor, position, size);
    Image& image = box.addComponent<Image>();
    image.setColor(color);
    image.setSprite("rounded");
    return box;
}

// Returns the canvas's one PanelSwitch, adding it on first use. The control hints ask first and
// both offer panels then share that component, so the builders can run in any order without adding
// a second.
PanelSwitch& panelSwitch(GameObject& canvas) {
    if (auto* existing = canvas.getComponent<PanelSwitch>())
        return *existing;
    return canvas.addComponent<PanelSwitch>();
}

// A rounded button with its caption at `fontSize`.
Button& roundedButton(Scene& scene, GameObject& parent, const std::string& name, const std::string& caption,
                      glm::vec2 position, glm::vec2 size, const Color& color, float fontSize = 30,
                      glm::vec2 anchor = {0.5f, 0.5f}, const char* sprite = "rounded") {
    Button& button = ui::button(scene, parent, name, caption, anchor, position, size, color);
    button.targetImage()->setSprite(sprite);
    // The caption is a child object of the button, so its size is set through the child; a button
    // without a Text is left as it is.
    if (Text* text = button.gameObject().getComponentInChildren<Text>())
        text->setFontSize(fontSize);
    return button;
}

// A centred number whose box height follows its font: size 44 gives 300 by 57.2. With a tag, other
// code can find the label without a reference; a null tag leaves the object's tag alone.
Text& valueText(Scene& scene, GameObject& parent, const std::string& name, const std::string& text,
                const char* tag, glm::vec2 position, float fontSize, const Color& color) {
    Text& t =
        ui::label(scene, parent, name, text, {0.5f, 0.5f}, position, {300, fontSize * 1.3f}, fontSize, color);
    if (tag)
        t.gameObject().setTag(tag);
    return t;
}

// A full-screen dimmed panel with a card in the middle and a title on it; the panel's buttons
// sit directly under the panel object, where the controller finds them by path.
GameObject& resultPanel(Scene& scene, GameObject& canvas, const char* name, const char* title,
                        const Color& titleColor, glm::vec2 cardSize = {640, 460}) {
    GameObject& panel = ui::panel(scene, canvas, name, kDim);
    card(scene, panel, "Card", {0.5f, 0.5f}, {0, 0}, cardSize, kPanelCard);
    // The title hangs 62 below the card's top edge whatever its height: a 460 card puts it at y =
    // 230 - 62 = 168, a 380 card at 128. Rows added by callers use fixed offsets from the centre,
    // so they need adjusting when cardSize changes.
    ui::label(scene, panel, "Title", title, {0.5f, 0.5f}, {0, cardSize.y * 0.5f - 62}, {cardSize.x - 40, 72},
              54, titleColor);
    return panel;
}

// The bottom row shared by the two outcome panels. The caller picks the x positions so that the
// widths fit: on the completion panel HOME spans -300 to -120, RESTART -100 to 100 and NEXT 120 to
// 300, inside a card reaching 320 to either side.
void homeAndRestart(Scene& scene, GameObject& panel, GameMangerScript& gm, float y, float homeX,
                    float restartX, const char* restartCaption = "RESTART", float restartWidth = 200) {
    // The method is given by name, which the compiler can't check: renaming LoadScene or
    // RestartLevel in the controller means changing these strings too. The Value is the argument
    // passed to LoadScene.
    roundedButton(scene, panel, "HomeBtn", "HOME", {homeX, y}, {180, 68}, kGrey)
        .addBinding(gm, "LoadScene", Value(std::string(scenes::MainMenuScene)));
    roundedButton(scene, panel, "RestartBtn", restartCaption, {restartX, y}, {restartWidth, 68}, kBlue)
        .addBinding(gm, "RestartLevel");
}

// The clock and the checkpoint line depend on the options. When one is off, its field in gm is not
// assigned here, so code using TimeShow or TimeTrackinfoText has to allow for it being unset.
void buildTopBar(Scene& scene, GameObject& canvas, GameMangerScript& gm, const LevelHudOptions& options) {
    GameObject& hits = card(scene, canvas, "HitsCard", {0, 1}, {140, -52}, {230, 80});
    ui::label(scene, hits, "Label", "HITS LEFT", {0.5f, 1}, {0, -17}, {220, 26}, 20, kMuted);
    gm.CrasheText = &ui::label(scene, hits, "Hits", "5", {0.5f, 0}, {0, 27}, {220, 46}, 42);

    GameObject& score = card(scene, canvas, "ScoreCard", {0.5f, 1}, {0, -52}, {280, 80});
    ui::label(scene, score, "Label", "SCORE", {0.5f, 1}, {0, -17}, {270, 26}, 20, kMuted);
    // Unlike the hits label, this one is marked by tag and not stored in gm.
    ui::label(scene, score, "Score", "0", {0.5f, 0}, {0, 27}, {270, 46}, 42, kAccent)
        .gameObject()
        .setTag(tags::ScoreText);

    GameObject& speed = card(scene, canvas, "SpeedCard", {1, 1}, {-240, -52}, {210, 80});
    ui::label(scene, speed, "Label", "SPEED", {0.5f, 1}, {0, -17}, {200, 26}, 20, kMuted);
    speed.addComponent<SpeedReadout>().speedText =
        &ui::label(scene, speed, "Speed", "0 km/h", {0.5f, 0}, {0, 27}, {200, 46}, 36);

    // The object is kept rather than the Button because gm.PausButton refers to the whole object;
    // the binding then fetches the component back from it.
    GameObject& pause = roundedButton(scene, canvas, "PauseButton", "II", {-66, -52}, {80, 80},
                                      {0.1f, 0.12f, 0.16f, 0.8f}, 36, {1, 1})
                            .gameObject();
    pause.getComponent<Button>()->addBinding(gm, "Pausebutton");
    gm.PausButton = &pause;

    if (options.clock) {
        GameObject& clock =
            card(scene, canvas, "ClockCard", {0.5f, 1}, {0, -134}, {210, 66}, {0.45f, 0.08f, 0.08f, 0.8f});
        gm.TimeShow = &ui::label(scene, clock, "Time", "--:--", {0.5f, 0.5f}, {0, 0}, {200, 56}, 44);
    }
    // At y = -190 and 34 high, the line starts 6 below the clock card, which ends at -167. It
    // keeps that place when there is no clock.
    if (options.checkpoints)
        gm.TimeTrackinfoText =
            &ui::label(scene, canvas, "Checkpoints", "", {0.5f, 1}, {0, -190}, {400, 34}, 26, kMuted);
}

// Messages over the road. The countdown can stay active because its empty text draws nothing,
// while the bonus and jump cards have a visible background and so are switched off until needed.
void buildMessages(Scene& scene, GameObject& canvas, GameMangerScript& gm) {
    gm.RaceInfo = &ui::label(scene, canvas, "Countdown", "", {0.5f, 0.6f}, {0, 0}, {1000, 200}, 150, kAccent);

    GameObject& wrongWay =
        card(scene, canvas, "WrongWay", {0.5f, 0.79f}, {0, 0}, {480, 86}, {0.8f, 0.12f, 0.1f, 0.9f});
    ui::label(scene, wrongWay, "Text", "WRONG WAY!", {0.5f, 0.5f}, {0, 0}, {460, 70}, 48);
    gm.DireactionText = &wrongWay;

    GameObject& bonus =
        card(scene, canvas, "TimeBonus", {0.5f, 0.7f}, {0, 0}, {340, 66}, {0.12f, 0.55f, 0.25f, 0.92f});
    ui::label(scene, bonus, "Text", "TIME BONUS!", {0.5f, 0.5f}, {0, 0}, {320, 56}, 38);
    bonus.setActive(false);
    gm.TimeBonusAdd = &bonus;

    GameObject& jump =
        card(scene, canvas, "JumpArrow", {0.5f, 0.7f}, {0, 0}, {280, 66}, {0.9f, 0.45f, 0.08f, 0.92f});
    ui::label(scene, jump, "Text", "JUMP!", {0.5f, 0.5f}, {0, 0}, {260, 56}, 42);
    jump.setActive(false);
    gm.JumpArrow = &jump;
}

// Nitro with its gauge ring around it, and the horn beside it, above the pedals.
void buildBoostButtons(Scene& scene, GameObject& canvas) {
    // Same anchor and position as the nitro button, but 156 across against 118, so a band 19 wide
    // shows around it. It is created first so that the button lies on top.
    GameObject& gauge = ui::box(scene, canvas, "NosGauge", {1, 0}, {-112, 352}, {156, 156});
    gauge.setTag(tags::NOS);
    Image& ring = gauge.addComponent<Image>();
    ring.setSprite("ring");
    ring.setColor({0.35f, 0.85f, 1, 1});
    ring.setFillMethod(FillMethod::Radial);
    // The ring takes no pointer hits, so it can't swallow a press meant for a button.
    ring.setRaycastTarget(false);
    roundedButton(scene, canvas, "NOSButtob", "NITRO", {-112, 352}, {118, 118}, {0.1f, 0.32f, 0.66f, 0.92f},
                  26, {1, 0}, "circle");

    Button& horn = roundedButton(scene, canvas, names::HornButton, "HORN", {-280, 330}, {104, 104},
                                 {0.75f, 0.55f, 0.1f, 0.92f}, 24, {1, 0}, "circle");
    auto& sound = horn.gameObject().addComponent<AudioSource>();
    sound.clip = "horn";
    // Keeps the horn silent when the level starts; it is left to HornOn to sound it.
    sound.playOnAwake = false;
    horn.addBinding(horn.gameObject().addComponent<Horn_script>(), "HornOn");
}

// Fills the completion panel from the top down: first-win badge, score, coins, video offer, then
// the row of buttons.
void buildCompletion(Scene& scene, GameObject& canvas, GameMangerScript& gm) {
    GameObject& panel = resultPanel(scene, canvas, "LevelCmplete", "LEVEL COMPLETE", kAccent);
    GameObject& firstWin =
        card(scene, panel, "FirstWin", {0.5f, 0.5f}, {0, 116}, {300, 40}, {0.16f, 0.62f, 0.32f, 0.95f});
    ui::label(scene, firstWin, "Text", "YOUR FIRST WIN!", {0.5f, 0.5f}, {0, 0}, {290, 34}, 24);
    firstWin.setActive(false);
    // The component sits on the panel, not on the badge, because the badge starts switched off and
    // could not react to the panel being shown.
    panel.addComponent<Congrats_panel>().panel = &firstWin;
    ui::label(scene, panel, "ScoreLabel", "LEVEL SCORE", {0.5f, 0.5f}, {-120, 56}, {240, 40}, 26, kMuted);
    // Score and coins are found by their tags, CST and TST, so swapping the two tags would swap
    // the figures shown.
    valueText(scene, panel, "LevelScore", "0", tags::CST, {130, 56}, 44, kAccent);
    ui::label(scene, panel, "CoinsLabel", "COINS", {0.5f, 0.5f}, {-120, -4}, {240, 40}, 26, kMuted);
    valueText(scene, panel, "Coins", "0", tags::TST, {130, -4}, 44, colors::kWhite);
    roundedButton(scene, panel, "DoubleCoinsBtn", "DOUBLE COINS  (VIDEO)", {0, -78}, {440, 58}, kGold, 26)
        .addBinding(gm, "DuobleCoins");
    homeAndRestart(scene, panel, gm, -166, -210, 0);
    // Wired to the controller's Next by the controller itself.
    roundedButton(scene, panel, "NextBtn", "NEXT", {210, -166}, {180, 68}, kGreen, 32);
    gm.LevelComplete = &panel;
}

// Uses a lower card than completion, 380 high, so its button row sits at -100 instead of -166 to
// stay within the bottom edge at -190.
void buildFailure(Scene& scene, GameObject& canvas, GameMangerScript& gm) {
    GameObject& panel = resultPanel(scene, canvas, "LevelFailed", "LEVEL FAILED", kRed, {600, 380});
    ui::label(scene, panel, "Text", "So close. Give it another go!", {0.5f, 0.5f}, {0, 30}, {560, 40}, 28,
              kMuted);
    homeAndRestart(scene, panel, gm, -100, -120, 120, "TRY AGAIN", 230);
    gm.LevelFailed = &panel;
}

// The buttons are stacked here rather than laid out by homeAndRestart, which makes a row. HomeBtn
// and RestartBtn repeat the names used on the outcome panels, so a lookup has to go through the
// panel to get the right one. HOME ends at y = -67 and the settings box runs from -87 to -237,
// above the card's edge at -270.
void buildPause(Scene& scene, GameObject& canvas, GameMangerScript& gm) {
    GameObject& panel = resultPanel(scene, canvas, "LevelPaused", "PAUSED", colors::kWhite, {620, 540});
    roundedButton(scene, panel, "ResumeBtn", "RESUME", {0, 116}, {300, 70}, kGreen, 32)
        .addBinding(gm, "ResumeButton");
    roundedButton(scene, panel, "RestartBtn", "RESTART", {0, 38}, {300, 62}, kBlue)
        .addBinding(gm, "RestartLevel");
    roundedButton(scene, panel, "HomeBtn", "HOME", {0, -36}, {300, 62}, kGrey)
        .addBinding(gm, "LoadScene", Value(std::string(scenes::MainMenuScene)));
    // The in-level settings: steering, sound and vibration.
    buildPauseSettings(scene, panel, ui::box(scene, panel, "Settings", {0.5f, 0.5f}, {0, -162}, {560, 150}));
    gm.LevelPaused = &panel;
}

// The accept and cancel buttons are wired by the controller; the cancel button also takes the
// offer away, before the controller fails the level.
GameObject& offerPanel(Scene& scene, GameObject& canvas, const char* name, const char* title,
                       const char* text) {
    GameObject& panel = resultPanel(scene, canvas, name, title, kAccent, {620, 420});
    ui::label(scene, panel, "Text", text, {0.5f, 0.5f}, {0, 50}, {580, 40}, 28, kMuted);
    roundedButton(scene, panel, "GetBtn", "WATCH VIDEO", {0, -40}, {330, 72}, kGreen, 32);
    roundedButton(scene, panel, "CancelBtn", "NO THANKS", {0, -132}, {260, 60}, kGrey, 26)
        .addBinding(panelSwitch(canvas), "Hide", Value(&panel));
    return panel;
}

// Shown at the start of the first level: a card under the score that does not hide the road,
// gone when the player has read it or a little after the race has begun.
void buildControlHints(Scene& scene, GameObject& canvas, GameMangerScript& gm) {
    GameObject& hints = card(scene, canvas, "ControlSelector", {0.5f, 1}, {0, -205}, {700, 210}, kPanelCard);
    ui::label(scene, hints, "Title", "HOW TO DRIVE", {0.5f, 1}, {0, -30}, {660, 40}, 32, kAccent);
    const char* lines[] = {"Steer: arrows or Left/Right    Gas and brake: pedals or Up/Down",
                           "NITRO when its ring is full (N)    HORN clears your lane (H)",
                           "Each crash into traffic costs one of your hits"};
    // The lines step down 32 from the card's top edge, to -70, -102 and -134. A fourth would fall
    // at -166 and run into the button at the bottom of the 210 high card.
    float y = -70;
    for (const char* line : lines) {
        ui::label(scene, hints, "Line", line, {0.5f, 1}, {0, y}, {680, 30}, 21);
        y -= 32;
    }
    roundedButton(scene, hints, "OkBtn", "GOT IT", {0, 30}, {170, 46}, kGreen, 24, {0.5f, 0})
        .addBinding(panelSwitch(canvas), "Hide", Value(&hints));
    // HideAfterSeconds starts its count when the card is enabled, so the 12 seconds run from the
    // moment it is shown, not from when the level is built.
    hints.addComponent<HideAfterSeconds>().seconds = 12;
    hints.setActive(false);
    gm.LevelPausedControlSelector = &hints;
}

// Built after the other panels, so it covers whichever of them is open when a load begins.
void buildLoading(Scene& scene, GameObject& canvas, GameMangerScript& gm) {
    GameObject& loading = ui::panel(scene, canvas, "Loading", {0.02f, 0.03f, 0.05f, 0.92f});
    ui::label(scene, loading, "Text", "LOADING...", {0.5f, 0.5f}, {0, 0}, {600, 80}, 52, kAccent);
    loading.setActive(false);
    gm.LoadImage = &loading;
}

// The panels that stop the drive come down from the top over their shade, card, words and buttons
// as one, each time they are shown (the game may be frozen behind them: they slide by frames).
void slideResultPanels(GameMangerScript& gm) {
    // The list holds the addresses of the controller's fields, read at this point: a panel
    // assigned later would get no slide, and an empty field is skipped.
    for (Ref<GameObject>* panel :
         {&gm.LevelComplete, &gm.LevelFailed, &gm.LevelPaused, &gm.GetHitsPanel, &gm.GetExtraTimePanel})
        if (GameObject* p = panel->get())
            slideChildrenIn(*p, SlideType::FromTop, slide::kSteady);
    // These two have no full-screen shade to leave in place, so the card itself moves, with its
    // contents.
    for (Ref<GameObject>* card : {&gm.LevelPausedControlSelector, &gm.TimeBonusAdd})
        if (GameObject* c = card->get())
            slideIn(*c, SlideType::FromTop, slide::kQuick);
}

}  // namespace

// Expects a controller that already exists, and returns the canvas so that the caller can add to
// it. Anything added afterwards lies over the loading panel and gets no slide from here.
GameObject& buildLevelHud(Scene& scene, GameMangerScript& gm, const LevelHudOptions& options) {
    GameObject& canvas = ui::canvas(scene, names::RCCCanvas);
    canvas.addComponent<RCCButtons>();
    // The pointer keeps out of sight while the keys or a pad drive.
    canvas.addComponent<MouseLock>();
    buildGameDrivingControls(scene, canvas);
    buildTopBar(scene, canvas, gm, options);
    buildBoostButtons(scene, canvas);
    buildMessages(scene, canvas, gm);
    buildControlHints(scene, canvas, gm);
    buildPause(scene, canvas, gm);
    // The outcome panels come after the offers, so a failure shows over an offer left on screen.
    gm.GetHitsPanel =
        &offerPanel(scene, canvas, "GetExtraHits", "OUT OF HITS", "Watch a short video for 2 more hits?");
    // The caption states the reward in words only; the 15 seconds, like the 2 hits above, are not
    // passed to the controller, so text and reward have to be kept equal by hand.
    gm.GetExtraTimePanel =
        &offerPanel(scene, canvas, "GetExtraTime", "TIME'S UP", "Watch a short video for 15 more seconds?");
    buildCompletion(scene, canvas, gm);
    buildFailure(scene, canvas, gm);
    buildLoading(scene, canvas, gm);
    slideResultPanels(gm);
    return canvas;
}

}  // namespace tv
