// The play screen: the four modes down the left, each closed one behind its lock until the
// previous mode's fifth level is cleared, and the level list of the picked mode on the right.
#include <algorithm>

#include "content/menu_texts.hpp"
#include "content/traffic_levels.hpp"
#include "frontend/LevelListSwitch.hpp"
#include "frontend/MenuManagerScippt.hpp"
#include "frontend/blinkscript.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_animation.hpp"
#include "scenes/main_menu_parts.hpp"
#include "scenes/menu_widgets.hpp"
#include "scenes/scene_motion.hpp"
#include "scenes/ui_builder.hpp"
#include "state/game_mode.hpp"

namespace tv::menu {
namespace {

constexpr glm::vec2 kModeCard{330, 110};
constexpr glm::vec2 kTile{132, 100};

/// How each mode's lists and start operation are named on the menu manager.
struct ModeWiring {
    GameMode mode;
    const char* key;       ///< part of object names: "OneWay"
    const char* chooseOp;  ///< the mode button's handler
    const char* startOp;   ///< the level buttons' handler
    std::vector<Ref<GameObject>> MenuManagerScippt::*buttons;
    std::vector<Ref<GameObject>> MenuManagerScippt::*locks;
};

const ModeWiring kModes[] = {
    {GameMode::OneWay, "OneWay", "OneWayMode", "LoadScene", &MenuManagerScippt::OneWayLevelButtons,
     &MenuManagerScippt::OneWayLockButtons},
    {GameMode::TwoWay, "TwoWay", "TwoWayMode", "LoadSceneMode2", &MenuManagerScippt::TwoWayLevelButtons,
     &MenuManagerScippt::TwoWayLockButtons},
    {GameMode::TimeLeft, "Time", "TimeMode", "LoadTimeMode3", &MenuManagerScippt::TimeLevelButtons,
     &MenuManagerScippt::TimeLockButtons},
    {GameMode::Race, "Race", "RaceMode", "LoadRaceMode4", &MenuManagerScippt::RaceLevelButtons,
     &MenuManagerScippt::RaceLockButtons},
};

// The pulsing glow behind the first one-way card and tile for a first-time player.
GameObject& glowBehind(Scene& s, GameObject& parent, const char* name, glm::vec2 anchor, glm::vec2 at,
                       glm::vec2 size) {
    GameObject& glow = card(s, parent, name, anchor, at, size + glm::vec2(18), {1.0f, 0.78f, 0.3f, 0.55f});
    glow.getComponent<Image>()->setRaycastTarget(false);
    auto& pulse = glow.addComponent<UiAnimation>();
    pulse.setPeriod(1.1f);
    pulse.setAlphaAmplitude(0.8f);
    pulse.setScaleAmplitude(0.04f);
    return glow;
}

// One mode card on the left: the mode button (entry 0 of its level-button list) and, for every
// mode but one-way, the lock that stands in its place until the mode opens (entry 0 of its locks).
void buildModeCard(MenuBuild& build, GameObject& column, const ModeWiring& wiring, const ModeTexts& words,
                   int index, LevelListSwitch& lists) {
    Scene& s = build.scene;
    MenuManagerScippt& m = build.menu;
    const glm::vec2 at{0, 186 - index * 124.0f};
    if (wiring.mode == GameMode::OneWay)
        build.hints.BtnModeBklink = &glowBehind(s, column, "ModeHint", {0.5f, 0.5f}, at, kModeCard);

    Button& mode = button(s, column, std::string(wiring.key) + "ModeButton", words.title, {0.5f, 0.5f}, at,
                          kModeCard, kCardLight, words.tagline);
    // The picked mode wears an amber edge.
    GameObject& marker =
        card(s, mode.gameObject(), "Picked", {0, 0.5f}, {7, 0}, {10, kModeCard.y - 24}, kAmber);
    marker.getComponent<Image>()->setRaycastTarget(false);
    marker.setActive(false);
    lists.markers[static_cast<std::size_t>(index)] = &marker;
    mode.addBinding(m, wiring.chooseOp);
    mode.addBinding(lists, "ShowList", Value(index));
    clickForward(build, mode);
    Button& info = roundButton(s, mode.gameObject(), "InfoButton", "", "i", {1, 0.5f}, {-32, 0}, 40, kBlue);
    info.addBinding(m, "modeInfopanel_Click", Value(words.info));
    clickForward(build, info);

    std::vector<Ref<GameObject>>& buttons = m.*wiring.buttons;
    std::vector<Ref<GameObject>>& locks = m.*wiring.locks;
    buttons.assign(1, nullptr);
    locks.assign(1, nullptr);
    if (wiring.mode == GameMode::OneWay)
        return;  // open from the start; the menu never touches its entry 0
    mode.gameObject().setActive(false);
    buttons[0] = &mode.gameObject();
    GameObject& lock = lockOverlay(s, column, std::string(wiring.key) + "ModeLock", {0.5f, 0.5f}, at,
                                   kModeCard, words.title);
    // Pressing the closed mode tells what opens it.
    Button& why = lock.addComponent<Button>();
    why.setTargetImage(lock.getComponent<Image>());
    why.addBinding(m, "modeInfopanel_Click", Value(words.locked));
    clickForward(build, why);
    locks[0] = &lock;
}

// One mode's level list: a tile per level of the mode's scene passing its level number, each
// after the first behind the lock that the level before it clears. Lock entry N covers the tile of
// the level that opens when level N is cleared; the list holds an entry for every level number, the
// last one with nothing left to cover.
GameObject& buildLevelList(MenuBuild& build, GameObject& area, const ModeWiring& wiring,
                           const ModeTexts& words) {
    Scene& s = build.scene;
    MenuManagerScippt& m = build.menu;
    const std::vector<TrafficLevelSpec>& levels = trafficLevels(s.engine()).of(wiring.mode).levels;
    const int count = static_cast<int>(levels.size());
    GameObject& list = ui::box(s, area, std::string(wiring.key) + "Levels", {0.5f, 0.5f}, {0, 0}, {840, 560});
    text(s, list, "Heading", words.title + " - " + std::to_string(count) + " levels", {0, 1}, {300, -30},
         {580, 44}, 30, colors::kWhite, 3);
    text(s, list, "Tagline", words.tagline, {1, 1}, {-200, -30}, {380, 40}, 22, kMuted, 5);

    // A few levels get big tiles in rows of three, many get smaller ones in rows of five.
    const int columns = count <= 9 ? 3 : 5;
    const glm::vec2 tile = columns == 3 ? glm::vec2(220, 150) : kTile;
    const glm::vec2 pitch = columns == 3 ? glm::vec2(250, 176) : glm::vec2(150, 118);
    int last = 0;
    for (const TrafficLevelSpec& level : levels)
        last = std::max(last, level.levelNus);
    std::vector<Ref<GameObject>>& buttons = m.*wiring.buttons;
    std::vector<Ref<GameObject>>& locks = m.*wiring.locks;
    buttons.resize(static_cast<std::size_t>(last) + 1, nullptr);
    locks.resize(static_cast<std::size_t>(last) + 1, nullptr);
    for (int i = 0; i < count; ++i) {
        const int levelNumber = levels[static_cast<std::size_t>(i)].levelNus;
        const glm::vec2 at{(static_cast<float>(i % columns) - (columns - 1) * 0.5f) * pitch.x,
                           150 - static_cast<float>(i / columns) * pitch.y};
        if (wiring.mode == GameMode::OneWay && i == 0)
            build.hints.BtnLvlBklink = &glowBehind(s, list, "LevelHint", {0.5f, 0.5f}, at, tile);
        Button& button = menu::button(s, list, "Level" + std::to_string(i + 1), std::to_string(i + 1),
                                      {0.5f, 0.5f}, at, tile, kCardLight, "level");
        button.addBinding(m, wiring.startOp, Value(levelNumber));
        clickForward(build, button);
        buttons[static_cast<std::size_t>(levelNumber)] = &button.gameObject();
        if (i > 0)
            locks[static_cast<std::size_t>(levels[static_cast<std::size_t>(i - 1)].levelNus)] =
                &lockOverlay(s, list, "Lock" + std::to_string(i + 1), {0.5f, 0.5f}, at, tile);
    }
    // A mode picked brings its tiles in from the right.
    slideIn(list, SlideType::FromRight, slide::kQuick);
    list.setActive(false);
    return list;
}

}  // namespace

void buildPlayScreen(MenuBuild& build) {
    Scene& s = build.scene;
    GameObject& play = ui::panel(s, build.canvas, "LevelSelection", kShade);
    build.play = &play;
    build.menu.levelslelection = &play;
    Button& back = screenHeader(build, play, "Pick a mode, then a level");
    switchPanels(build, back, build.main, &play);
    clickBack(build, back);

    GameObject& column = ui::box(s, play, "Modes", {0, 0.5f}, {205, -30}, {kModeCard.x, 520});
    GameObject& area = ui::box(s, play, "LevelArea", {0, 0.5f}, {820, -30}, {840, 560});
    auto& lists = area.addComponent<LevelListSwitch>();
    GameObject& hint = card(s, area, "PickAModeHint", {0.5f, 0.5f}, {0, 0}, {560, 150}, kCard);
    text(s, hint, "Text", "Pick a mode on the left to see its levels", {0.5f, 0.5f}, {0, 0}, {520, 120}, 28);
    lists.hint = &hint;

    for (int i = 0; i < 4; ++i) {
        const ModeWiring& wiring = kModes[i];
        const ModeTexts& words = build.texts.modes[static_cast<std::size_t>(i)];
        buildModeCard(build, column, wiring, words, i, lists);
        lists.lists[static_cast<std::size_t>(i)] = &buildLevelList(build, area, wiring, words);
    }
    slideIn(column, SlideType::FromLeft, slide::kSteady);
    slideIn(area, SlideType::FromRight, slide::kSlow);
    play.setActive(false);
}

}  // namespace tv::menu
