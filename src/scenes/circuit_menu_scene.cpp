/*
 * Builds the circuit menu scene in code: a start line behind the main screen, a garage showroom, a
 * lineup hall and the panels over them. The scene builder makes one menu manager, then passes a
 * shared record through the builders, which store in it and in the manager the objects that later
 * builders need. Buttons are wired by operation name, mostly to the manager, and moving between
 * screens is a set of bindings that hide one object and show another. Those bindings take their
 * target when they are made, so a panel or camera must be built before the buttons that lead to
 * it.
 */
#include "scenes/circuit_menu_scene.hpp"

#include <string>

#include "circuit/MainMenuManager.hpp"
#include "circuit/circuit_levels.hpp"
#include "content/circuit_props.hpp"
#include "content/prop_meshes.hpp"
#include "content/sky_presets.hpp"
#include "frontend/OFFloadingScrn.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "presentation/CarRotate.hpp"
#include "presentation/Car_Selctio.hpp"
#include "presentation/GarageOrbitCamera.hpp"
#include "presentation/RoadPieceData.hpp"
#include "scenes/circuit_cars.hpp"
#include "scenes/circuit_menu_view.hpp"
#include "scenes/circuit_track_table.hpp"
#include "scenes/front_scenes.hpp"
#include "scenes/lineup_hall.hpp"
#include "scenes/menu_widgets.hpp"
#include "scenes/scene_motion.hpp"
#include "scenes/scene_props.hpp"
#include "scenes/slide_in_after_cover.hpp"
#include "scenes/ui_builder.hpp"
#include "state/scene_names.hpp"

namespace tv {
namespace {

constexpr glm::vec3 kShowroom{1000, 0, 0};  // far from the start line: neither camera sees the other
constexpr glm::vec3 kLineup{-1000, 0, 0};   // and the lineup hall far the other way
constexpr Color kNight{0.04f, 0.06f, 0.10f, 1};

// Passed by reference through the builders, each filling in what the next ones read. A pointer is
// null until its builder has run, and a button bound too early would keep that null as its target.
// The record lives on the scene builder's stack, so nothing that outlasts the build may point into
// it.
struct Build {
    Scene& scene;
    MainMenuManager& menu;
    GameObject& canvas;
    GameObject* main = nullptr;
    GameObject* garage = nullptr;
    GameObject* home = nullptr;    ///< the loading panel back to the highway menu
    GameObject* lineup = nullptr;  ///< the lineup screen over the lineup hall
    Button* lineupBack = nullptr;  ///< its way back to the garage
    // The panels made by screen(): levels, quick race and settings. The garage and the lineup have
    // fields of their own.
    std::vector<Ref<GameObject>> screens;
};

// Behind the main screen: a start line at dusk, its gantry and grandstand, two racers on the grid.
void buildStartLine(Build& b) {
    Scene& s = b.scene;
    s.look.skybox = makeSkyMaterial("sky_dusk");
    s.look.fogColor = {0.45f, 0.36f, 0.42f};
    s.look.fogStart = 80;
    s.look.fogEnd = 520;
    GameObject& world = s.createObject("StartLine");
    // Seven by eight tiles, 56 in all. They lie 0.02 below zero so that the grass does not share a
    // plane with the road pieces laid at height 0.
    for (float x = -300; x <= 300; x += 100)
        for (float z = -200; z <= 500; z += 100)
            meshProp(s, world, "Grass", primitives::groundTile(), {x, -0.02f, z}, {2, 1, 2},
                     {0.30f, 0.45f, 0.27f, 1});
    // Twenty-three road pieces, from z -60 to 380, laid end to end behind and ahead of the camera.
    for (float z = -60; z < 400; z += 20)
        meshProp(s, world, "Track", propMesh(PropMesh::Road), {0, 0, z}, {1.15f, 1, 1},
                 {0.55f, 0.55f, 0.58f, 1})
            .addComponent<RoadPieceData>();
    meshProp(s, world, "Gantry", propMesh(PropMesh::DestinationGate), {0, 0, 18}, {1.05f, 1, 1});
    meshProp(s, world, "Grandstand", circuitPropMesh(CircuitProp::Grandstand), {-28, 0, 30}, glm::vec3(1),
             {0.15f, 0.35f, 0.75f, 1}, 90);
    // Six billboards; the 40 added to z puts them from 40 to 315, all ahead of the start.
    for (float z = 0; z < 300; z += 55)
        meshProp(s, world, "Billboard", circuitPropMesh(CircuitProp::Billboard), {16, 0, z + 40},
                 glm::vec3(1), {0.95f, 0.75f, 0.15f, 1}, 270);
    // std::fmod keeps the sign of z, so the row wavers to both sides of x 24: z -40 gives -5 and a
    // tree at 19, z 20 gives 6 and a tree at 30. The line looks uneven yet is the same on each
    // visit.
    for (float z = -40; z < 400; z += 30)
        meshProp(s, world, "Tree", circuitPropMesh(CircuitProp::RoundTree),
                 {24 + std::fmod(z, 7.0f), 0, z + 12}, glm::vec3(1.2f), {0.32f, 0.55f, 0.26f, 1});
    // Beyond the grandstand a wind farm turns on the hills; a sign turns over the pit entry.
    for (const glm::vec3& at :
         {glm::vec3(-95, 0, 230), glm::vec3(-140, 0, 275), glm::vec3(-70, 0, 320), glm::vec3(-175, 0, 330)})
        windTurbine(s, world, at, 8);
    turningSign(s, world, {-9, 0, 52}, 40, {0.95f, 0.75f, 0.15f, 1}, {0.85f, 0.25f, 0.1f, 1});
    const std::vector<CarSpec>& racers = circuitOpponents();
    const glm::vec3 grid[] = {{-2.4f, 0, 9}, {2.6f, 0, 1}};
    // Takes opponents 0 and 2, a coupe and a super, for the two staggered grid places. They are
    // showroom cars, so nothing here drives off or collides. A failed instantiate is skipped.
    for (std::size_t i = 0; i < 2; ++i)
        if (GameObject* car =
                s.instantiate(circuitShowroomCar(racers[i * 2]), grid[i], eulerToQuat({0, 0, 0}), &world))
            car->setName("GridCar");

    GameObject& camera = s.createObject("MainCamera");
    camera.transform().setPosition({7.5f, 2.2f, -6});
    camera.transform().setEulerAngles({5, 340, 0});
    camera.addComponent<Camera>().fieldOfView = 55;
    // The garage's back button binds this camera, so it has to be set before the screens are
    // built.
    b.menu.MainCamera = &camera;
    // The light hangs under the main camera, so hiding that camera for the garage takes the dusk
    // sun away with it.
    GameObject& sun = s.createObject("Sun", &camera);
    sun.transform().setEulerAngles({16, 110, 0});
    auto& light = sun.addComponent<Light>();
    light.color = {1.0f, 0.8f, 0.7f};
    light.ambient = {0.34f, 0.33f, 0.42f};
}

// Places the room round kShowroom and hands the stand, the room and its camera to the menu. It has
// to run before the garage and lineup screens, whose buttons bind the garage camera.
void buildShowroom(Build& b) {
    Scene& s = b.scene;
    GameObject& room = s.createObject("GarageRoom");
    const glm::vec3 o = kShowroom;
    meshProp(s, room, "Floor", primitives::cylinder(), o + glm::vec3(0, -0.1f, 0), {70, 0.2f, 70},
             {0.14f, 0.15f, 0.18f, 1});
    meshProp(s, room, "StandRim", primitives::cylinder(), o + glm::vec3(0, 0.14f, 0), {7.9f, 0.28f, 7.9f},
             {0.85f, 0.25f, 0.1f, 1});
    meshProp(s, room, "Stand", primitives::cylinder(), o + glm::vec3(0, 0.2f, 0), {7.6f, 0.4f, 7.6f},
             {0.5f, 0.52f, 0.56f, 1});
    // A pit wall behind the stand: red and white panels under a line of tyre stacks.
    for (int i = -5; i <= 5; ++i) {
        // Eleven places 4.2 apart, for panels 4.1 wide, leave a narrow gap between neighbours. The
        // wall bends towards the stand at its ends: the middle panel is at z 15, the outer ones at
        // x 21 either way and z 10.5.
        const glm::vec3 at = o + glm::vec3(i * 4.2f, 0, 15 - std::abs(i) * 0.9f);
        // For a negative odd i the remainder is -1, which still differs from 0, so the colours
        // alternate evenly across the middle: red at 0, white at both ends.
        meshProp(s, room, "WallPanel", primitives::cube(), at + glm::vec3(0, 2.5f, 0), {4.1f, 5, 0.4f},
                 i % 2 == 0 ? glm::vec4(0.8f, 0.14f, 0.12f, 1) : glm::vec4(0.9f, 0.9f, 0.9f, 1));
        meshProp(s, room, "Tyres", circuitPropMesh(CircuitProp::TyreStack), at + glm::vec3(0, 0, -0.8f),
                 glm::vec3(1), {0.95f, 0.8f, 0.15f, 1});
    }
    GameObject& stand = s.createObject("CarStand", &room);
    // The height of 0.4 is the top of the Stand disc, which is 0.4 thick and centred at 0.2.
    // Change one and the other must follow, or the car sinks or floats.
    stand.transform().setPositionAndRotation(o + glm::vec3(0, 0.4f, 0), eulerToQuat({0, 215, 0}));
    // Both spawn fields of the menu get this same object.
    b.menu.spawnpostion = &stand;
    b.menu.Garage = &room;
    b.menu.SpawnPosition = &stand;
    auto& turntable = room.addComponent<CircuitTurntable>();
    turntable.menu = &b.menu;
    turntable.stand = &stand;

    GameObject& camera = studioCamera(s, "GarageCamera", nullptr, {0.07f, 0.08f, 0.11f}, {38, 20, 0});
    camera.transform().setPosition(o + glm::vec3(0, 2.6f, -9.6f));
    camera.transform().setEulerAngles({9, 0, 0});
    // The player swings it round the stand by dragging; it opens on the view set here, which looks
    // 9 degrees down at a point 0.68 above the stand.
    auto& orbit = camera.addComponent<GarageOrbitCamera>();
    // The numbers have to agree with the camera's place above: from a height of 2.6, looking 9
    // degrees down over 9.6 units drops about 1.52 to 1.08, which is the stand's 0.4 plus the 0.68
    // set here. Otherwise the view would shift from the one set above.
    orbit.target = &stand;
    orbit.lookHeight = 0.68f;
    // The opening pitch of 9 degrees has to lie between these two limits.
    orbit.minPitch = 4;
    orbit.maxPitch = 40;
    // The menu opens on the main screen, so the start line's camera is the one left on.
    camera.setActive(false);
    b.menu.GarageCamera = &camera;
}

// One flag decides the kind of sound: music loops, starts by itself and plays at 0.45, while an
// effect plays once at 0.2 and waits to be asked for.
AudioSource& sound(Scene& scene, const char* name, const char* clip, bool music) {
    GameObject& object = scene.createObject(name);
    auto& source = object.addComponent<AudioSource>();
    source.clip = clip;
    source.loop = music;
    source.volume = music ? 0.45f : 0.2f;
    source.playOnAwake = music;
    return source;
}

// Makes the frame the plain screens share: shade, back button and heading. The main panel must
// exist already, as the back button binds it here. The panel is returned hidden, for the caller to
// fill, and is noted in the shared list that the menu keys receive.
GameObject& screen(Build& b, const char* name, const char* title) {
    GameObject& panel = ui::box(b.scene, b.canvas, name, {0.5f, 0.5f}, {0, 0}, {1280, 720});
    // Stretching makes the panel follow the canvas, so the 1280 by 720 given above is just a
    // starting size.
    panel.getComponent<RectTransform>()->stretch();
    ui::panel(b.scene, panel, "Shade", menu::kShade);
    Button& back = menu::roundButton(b.scene, panel, "BackButton", "arrow_left", "", {0, 1}, {62, -48}, 64,
                                     menu::kCardLight);
    back.addBinding(b.menu, "BackBtnSound");
    back.addBinding(b.menu, "DeActivatePanel", Value(&panel));
    back.addBinding(b.menu, "ActivatePanel", Value(b.main));
    Text& heading =
        menu::text(b.scene, panel, "Title", title, {0, 1}, {430, -48}, {620, 60}, 34, colors::kWhite, 3);
    for (GameObject* part : {&back.gameObject(), &heading.gameObject()})
        slideIn(*part, SlideType::FromTop, slide::kSteady);
    panel.setActive(false);
    b.screens.emplace_back(&panel);
    return panel;
}

// A main-screen button that opens `target` in place of the main screen.
Button& opener(Build& b, const char* name, const char* caption, const char* detail, float y,
               const Color& color, GameObject* target, const Color& captionColour = colors::kWhite) {
    // Anchored to the middle of the right edge and set 250 in from it, so the column keeps to that
    // side on a wider screen.
    Button& button = menu::button(b.scene, *b.main, name, caption, {1, 0.5f}, {-250, y}, {380, 86}, color,
                                  detail, captionColour);
    button.addBinding(b.menu, "Playsound");
    // With no target the button just clicks. The button is returned so that a caller can add
    // further bindings, as the levels and garage buttons do.
    if (target) {
        button.addBinding(b.menu, "DeActivatePanel", Value(b.main));
        button.addBinding(b.menu, "ActivatePanel", Value(target));
    }
    return button;
}

// What a list is and what opens it.
std::string listAbout(const CircuitListInfo& info) {
    const char* kind = info.rally ? "LAP CIRCUITS: four laps against five to eight rivals"
                                  : "ROAD TRACKS: point to point through traffic against three to six rivals";
    // These sentences are wording alone: nothing here opens a list, so a change to the unlocking
    // rule has to be repeated in this text.
    switch (info.list) {
        case CircuitList::Medium:
            return std::string(kind) + "  -  opens when you win easy level 7";
        case CircuitList::MediumRally:
            return std::string(kind) + "  -  opens when you win easy rally level 5";
        case CircuitList::Hard:
            return std::string(kind) + "  -  opens when you win medium level 7";
        case CircuitList::HardRally:
            return std::string(kind) + "  -  opens when you win medium rally level 5";
        // The two easy lists land here and get no condition, since their first level is open from
        // the start.
        default:
            return kind;
    }
}

// One level list: 24 tiles, each the level's button and, over it until it opens, its lock.
void buildLevelList(Build& b, GameObject& lists, const CircuitListInfo& info,
                    std::vector<Ref<GameObject>>& buttons, std::vector<Ref<GameObject>>& locks) {
    Scene& s = b.scene;
    GameObject& list = ui::box(s, lists, std::string(info.title), {0.5f, 0.5f}, {0, 0}, {1040, 430});
    // The easy lists keep level 1 at index 0, while the other four keep it at index 1 behind an
    // empty entry. Code that walks these vectors has to allow for both layouts. Buttons and locks
    // get their entries in pairs, so one index serves both.
    const bool easy = info.list == CircuitList::Easy || info.list == CircuitList::EasyRally;
    if (!easy) {
        // Level n in slot n: slot 0 stays empty.
        buttons.emplace_back();
        locks.emplace_back();
    }
    const TrackTable& tracks = circuitTrackTable(s.engine());
    for (int place = 1; place <= kLevelsPerList; ++place) {
        // The tile shows its place in the list, but the game loads by the running number: in a
        // list whose first level is 25, place 3 is level 27.
        const int level = info.firstLevel + place - 1;
        // The result is dereferenced at once, so the table must have a row for each level of the
        // list.
        const RaceParameters race = *fullTableValues(level);
        // Six tiles to a row, filled from the top left; the whole-number division gives the row.
        // Place 8 has index 7, so column 1 and row 1, at x -259 and y 54. Place 24 ends the fourth
        // row at x 433 and y -158.
        const glm::vec2 at{-432.0f + ((place - 1) % 6) * 173.0f, 160.0f - ((place - 1) / 6) * 106.0f};
        std::string detail = tracks.track(race.track).name + (race.reverse ? " (rev)" : "");
        Button& tile =
            menu::button(s, list, "Level" + std::to_string(place), std::to_string(place), {0.5f, 0.5f}, at,
                         {160, 94}, info.rally ? menu::kTeal : menu::kBlue, detail);
        tile.addBinding(b.menu, "Playsound");
        // The number is bound by value, so each tile keeps its own level after the loop has moved
        // on.
        tile.addBinding(b.menu, "LoadLevel", Value(level));
        GameObject& lock =
            menu::lockOverlay(s, list, "Lock" + std::to_string(place), {0.5f, 0.5f}, at, {160, 94});
        // Level 1 of the easy lists is open from the start; everything else waits for the store.
        const bool open = easy && place == 1;
        // Tile and lock share one spot, so exactly one of them is shown at a time.
        tile.gameObject().setActive(open);
        lock.setActive(!open);
        buttons.emplace_back(&tile.gameObject());
        locks.emplace_back(&lock);
    }
    menu::text(s, list, "About", listAbout(info), {0.5f, 0.5f}, {0, -212}, {1040, 34}, 24, menu::kMuted);
    // A list picked brings its tiles in from the right.
    slideIn(list, SlideType::FromRight, slide::kQuick);
    // One list is visible to begin with; from then on the tabs keep it to one.
    list.setActive(info.list == CircuitList::Easy);
}

// Fills the levels panel with one list per entry of circuitLists() and a tab for each. The lists
// are all made first, because a tab has to bind the panels of the others as well as its own.
void buildLevelsScreen(Build& b, GameObject& levels) {
    Scene& s = b.scene;
    MainMenuManager& m = b.menu;
    using Lists = std::vector<Ref<GameObject>> MainMenuManager::*;
    // Pointers to the menu's members let one loop fill twelve vectors. Row i goes with entry i of
    // circuitLists(), so the rows must keep that order, and a new list needs a row here.
    const std::pair<Lists, Lists> fields[] = {
        {&MainMenuManager::LevelButtons, &MainMenuManager::LockButtons},
        {&MainMenuManager::RallyLevelButtons, &MainMenuManager::RallyLockBuutons},
        {&MainMenuManager::MediumLevelButtons, &MainMenuManager::MediumLockButtons},
        {&MainMenuManager::MeduimRallyLevelButtons, &MainMenuManager::MediumRallyLockBuutons},
        {&MainMenuManager::HardLevelButtons, &MainMenuManager::HardLockButtons},
        {&MainMenuManager::HardRallyLevelButtons, &MainMenuManager::HardRallyLockBuutons},
    };
    GameObject& lists = ui::box(s, levels, "Lists", {0.5f, 0.5f}, {0, -60}, {1040, 430});
    std::vector<GameObject*> panels;
    for (std::size_t i = 0; i < circuitLists().size(); ++i) {
        buildLevelList(b, lists, circuitLists()[i], m.*fields[i].first, m.*fields[i].second);
        // The list just built is the last child of the holder. This holds as long as
        // buildLevelList adds a single child to it.
        panels.push_back(lists.children().back());
    }
    // A tab per list along the top: each shows its list and hides the others.
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const CircuitListInfo& info = circuitLists()[i];
        // Six tabs 174 apart run from -435 to 435, which centres the row.
        Button& tab =
            menu::button(s, levels, std::string("Tab") + info.title, info.title, {0.5f, 0.5f},
                         {-435.0f + i * 174.0f, 215}, {166, 58}, info.rally ? menu::kTeal : menu::kCardLight);
        tab.addBinding(m, "Playsound");
        // With six lists, each tab hides five and shows one, whichever was open before.
        for (GameObject* other : panels)
            if (other != panels[i])
                tab.addBinding(m, "DeActivatePanel", Value(other));
        tab.addBinding(m, "ActivatePanel", Value(panels[i]));
        // Asks the menu to check the locks on each change of list, as the main screen's levels
        // button does on the way in.
        tab.addBinding(m, "CheckUnlockLevels");
        // The tabs drop in one after another as the screen opens.
        slideIn(tab.gameObject(), SlideType::FromTop, slide::kQuick - 0.02f * static_cast<float>(i));
    }
}

// Lays out one row of the quick race card: caption, minus, number, plus. The two operation names
// say what the buttons call on the menu. The number's text goes back through the reference and is
// left empty here, for the menu to fill.
void picker(Build& b, GameObject& panel, const char* caption, float y, Ref<Text>& value, const char* less,
            const char* more) {
    Scene& s = b.scene;
    menu::text(s, panel, std::string(caption) + "Label", caption, {0.5f, 0.5f}, {-300, y}, {300, 50}, 30,
               menu::kMuted, 5);
    Button& down = menu::roundButton(s, panel, std::string(caption) + "Less", "", "-", {0.5f, 0.5f}, {-60, y},
                                     64, menu::kCardLight);
    down.addBinding(b.menu, less);
    down.addBinding(b.menu, "Playsound");
    value = &menu::text(s, panel, std::string(caption) + "Value", "", {0.5f, 0.5f}, {40, y}, {120, 60}, 44,
                        menu::kAmber);
    Button& up = menu::roundButton(s, panel, std::string(caption) + "More", "", "+", {0.5f, 0.5f}, {140, y},
                                   64, menu::kCardLight);
    up.addBinding(b.menu, more);
    up.addBinding(b.menu, "Playsound");
}

void buildQuickRaceScreen(Build& b, GameObject& quick) {
    Scene& s = b.scene;
    MainMenuManager& m = b.menu;
    GameObject& card = menu::card(s, quick, "Card", {0.5f, 0.5f}, {0, -20}, {820, 470});
    picker(b, card, "OPPONENTS", 150, m.NoOfCar, "AiVehicleDecrease", "AiVehicleIncrease");
    picker(b, card, "TRACK", 50, m.NoOfTracksText, "TrackNoDecrease", "TrackNoIncrease");
    // This component gets the menu and the two text lines made below, which start empty. The track
    // line sits just under the TRACK row and the direction hint under the toggle.
    auto& lines = card.addComponent<QuickRaceLines>();
    lines.menu = &m;
    lines.track = &menu::text(s, card, "TrackName", "", {0.5f, 0.5f}, {40, 4}, {640, 36}, 24, colors::kWhite);
    Button& toggle = menu::button(s, card, "DirectionToggle", "Reverse OFF", {0.5f, 0.5f}, {40, -70},
                                  {300, 70}, menu::kCardLight);
    toggle.addBinding(m, "ReverseButton");
    toggle.addBinding(m, "Playsound");
    // The menu is given the toggle's own caption, looked up among the button's children, so that
    // it can reword the button when the direction changes.
    m.ReversButtonText = toggle.gameObject().getComponentInChildren<Text>();
    menu::text(s, card, "DirectionLabel", "DIRECTION", {0.5f, 0.5f}, {-300, -70}, {300, 50}, 30, menu::kMuted,
               5);
    lines.direction =
        &menu::text(s, card, "DirectionHint", "", {0.5f, 0.5f}, {40, -120}, {640, 32}, 22, menu::kMuted);
    Button& go = menu::button(s, card, "RaceButton", "RACE!", {0.5f, 0.5f}, {0, -188}, {360, 84},
                              menu::kAmber, "", menu::kInk);
    go.addBinding(m, "Playsound");
    go.addBinding(m, "QuickRace");
    turningWheel(s, go.gameObject(), {0, 0.5f}, {46, 0}, 54, menu::kInk, -90);
    slideIn(card, SlideType::FromBottom, slide::kSteady);
}

// Needs the main panel and both cameras in place, since its buttons bind them here. Besides the
// panel, it hands the menu its arrows, choose and back buttons and the lock, so that the menu can
// show or hide them one by one.
void buildGarageScreen(Build& b) {
    Scene& s = b.scene;
    MainMenuManager& m = b.menu;
    GameObject& panel = ui::box(s, b.canvas, "GaragePanel", {0.5f, 0.5f}, {0, 0}, {1280, 720});
    panel.getComponent<RectTransform>()->stretch();
    b.garage = &panel;
    menu::text(s, panel, "Title", "GARAGE", {0, 1}, {230, -48}, {420, 60}, 34, colors::kWhite, 3);
    Button& pre = menu::roundButton(s, panel, "Pre", "arrow_left", "", {0, 0.5f}, {90, 0}, 84, menu::kTeal);
    pre.addBinding(m, "PreviousCar");
    pre.addBinding(m, "Playsound");
    Button& next =
        menu::roundButton(s, panel, "Next", "arrow_right", "", {1, 0.5f}, {-90, 0}, 84, menu::kTeal);
    next.addBinding(m, "NextCar");
    next.addBinding(m, "Playsound");
    m.Pre = &pre.gameObject();
    m.Next = &next.gameObject();
    GameObject& info = menu::card(s, panel, "CarInfo", {0.5f, 0}, {0, 150}, {760, 96}, menu::kShade);
    // The line component holds the menu and two empty texts, one for the car's name and one for
    // its details.
    auto& line = info.addComponent<GarageCarLine>();
    line.menu = &m;
    line.title = &menu::text(s, info, "Name", "", {0.5f, 0.5f}, {0, 18}, {740, 44}, 36, menu::kAmber);
    line.details = &menu::text(s, info, "Details", "", {0.5f, 0.5f}, {0, -22}, {740, 30}, 22, colors::kWhite);
    Button& choose = menu::button(s, panel, "Play", "CHOOSE THIS CAR", {0.5f, 0}, {150, 56}, {340, 76},
                                  menu::kAmber, "", menu::kInk);
    // These operations take no argument, so a loop binds them; the two that need a panel follow.
    for (const char* op : {"Playsound", "SelectCar", "PlayBtn", "DeActivateGarageObjects"})
        choose.addBinding(m, op);
    choose.addBinding(m, "DeactivateGarage", Value(&panel));
    choose.addBinding(m, "ActivatePanel", Value(b.main));
    m.Play = &choose.gameObject();
    Button& back = menu::button(s, panel, "Back", "BACK", {0.5f, 0}, {-200, 56}, {220, 76}, menu::kCardLight);
    for (const char* op : {"BackBtnSound", "BackBtn", "DeActivateGarageObjects"})
        back.addBinding(m, op);
    back.addBinding(m, "DeactivateGarage", Value(&panel));
    // Leaving by this button also swaps the cameras. The garage operations take whatever object
    // they are given, here first the main camera and then the garage's own.
    back.addBinding(m, "ActivateGarage", Value(m.MainCamera.get()));
    back.addBinding(m, "DeactivateGarage", Value(m.GarageCamera.get()));
    back.addBinding(m, "ActivatePanel", Value(b.main));
    m.Back = &back.gameObject();
    GameObject& lock = menu::lockOverlay(s, panel, "CarLockBtn", {0.5f, 1}, {0, -80}, {420, 110}, "LOCKED");
    m.CarLockBtn = &lock;
    // These five are hidden one by one as well as with the panel, so showing the panel alone does
    // not bring them back. That is why buttons that open the garage also bind
    // ActivateGarageObjects and show the back button.
    for (const Ref<GameObject>* hidden : {&m.Pre, &m.Next, &m.Play, &m.Back, &m.CarLockBtn})
        (*hidden)->setActive(false);

    // The frame comes together from its edges each time the garage opens. The lock over a car
    // still to be won stands still: it comes and goes with each car stepped to.
    slideIn(*panel.findChild("Title"), SlideType::FromTop, slide::kSteady);
    slideIn(pre.gameObject(), SlideType::FromLeft, slide::kSteady);
    slideIn(next.gameObject(), SlideType::FromRight, slide::kSteady);
    for (GameObject* part : {&info, &choose.gameObject(), &back.gameObject()})
        slideIn(*part, SlideType::FromBottom, slide::kSteady);
    panel.setActive(false);
}

// The lineup: the garage's cars in a row in a hall of their own, stepped through from a screen
// the garage opens; the stand's car goes while it is open and comes back after.
void buildLineup(Build& b) {
    Scene& s = b.scene;
    MainMenuManager& m = b.menu;
    // The hall is built from the player's cars, so that list must be filled before this runs.
    LineupHall hall = buildLineupHall(s, kLineup, m.PlayerVehicles);
    GameObject& screen = ui::box(s, b.canvas, "LineupPanel", {0.5f, 0.5f}, {0, 0}, {1280, 720});
    screen.getComponent<RectTransform>()->stretch();
    screen.addComponent<Car_Selctio>();
    b.lineup = &screen;
    // The arrows work on the hall's row of cars, not on the menu, which just adds the click sound.
    const LineupArrows arrows = buildLineupControls(s, screen, hall.row);
    for (Button* arrow : {&arrows.left, &arrows.right})
        arrow->addBinding(m, "Playsound");

    Button& back =
        menu::roundButton(s, screen, "BackButton", "arrow_left", "", {0, 1}, {62, -48}, 64, menu::kCardLight);
    back.addBinding(m, "BackBtnSound");
    back.addBinding(m, "DeActivatePanel", Value(&screen));
    // Undoes what the open button below does: the hall's camera goes off, then the garage's
    // objects, back button and panel return. A change to one set of bindings usually needs its
    // match in the other.
    back.addBinding(m, "DeactivateGarage", Value(&hall.camera));
    back.addBinding(m, "ActivateGarageObjects");
    back.addBinding(m, "ActivateGarage", Value(m.Back.get()));
    back.addBinding(m, "ActivateGarage", Value(b.garage));
    // Kept so that the menu keys can be given this very button.
    b.lineupBack = &back;
    Text& title =
        menu::text(s, screen, "Title", "THE LINEUP", {0, 1}, {430, -48}, {620, 60}, 34, colors::kWhite, 3);
    for (GameObject* part : {&back.gameObject(), &title.gameObject()})
        slideIn(*part, SlideType::FromTop, slide::kSteady);
    screen.setActive(false);

    // The button that opens the lineup lives in the garage panel, so the garage screen has to be
    // built first.
    Button& open = menu::button(s, *b.garage, "LineupButton", "SEE THE LINEUP", {1, 1}, {-180, -48},
                                {280, 60}, menu::kTeal);
    open.addBinding(m, "Playsound");
    open.addBinding(m, "DeActivateGarageObjects");
    open.addBinding(m, "DeactivateGarage", Value(b.garage));
    open.addBinding(m, "DeactivateGarage", Value(m.GarageCamera.get()));
    open.addBinding(m, "ActivateGarage", Value(&hall.camera));
    open.addBinding(m, "ActivatePanel", Value(&screen));
    // Bound to the row itself, with 0, so each visit asks for the first car again.
    open.addBinding(hall.row, "ActiveCurrentCar", Value(0));
    slideIn(open.gameObject(), SlideType::FromTop, slide::kSteady);
}

// Makes one face of an on/off switch and gives its object back through the reference, so the menu
// can show or hide it.
void toggle(Build& b, GameObject& card, const char* name, const char* caption, glm::vec2 at,
            const Color& colour, const char* op, Ref<GameObject>& field) {
    Button& button = menu::button(b.scene, card, name, caption, {0.5f, 0.5f}, at, {280, 70}, colour);
    button.addBinding(b.menu, op);
    button.addBinding(b.menu, "Playsound");
    field = &button.gameObject();
}

void buildSettingsScreen(Build& b, GameObject& settings) {
    Scene& s = b.scene;
    MainMenuManager& m = b.menu;
    GameObject& card = menu::card(s, settings, "Card", {0.5f, 0.5f}, {0, -20}, {820, 440});
    menu::text(s, card, "SoundLabel", "SOUND", {0.5f, 0.5f}, {-250, 130}, {240, 50}, 30, menu::kMuted, 5);
    // ON and OFF lie on the same spot and call the same operation; they are two faces of one
    // switch. Both are left active here, and which one shows is up to the menu. The vibration pair
    // works the same way.
    toggle(b, card, "SoundOn", "ON", {110, 130}, menu::kGreen, "SoundButton", m.SoundOnButton);
    toggle(b, card, "SoundOff", "OFF", {110, 130}, menu::kGrey, "SoundButton", m.SoundOffButton);
    menu::text(s, card, "VibrationLabel", "VIBRATION", {0.5f, 0.5f}, {-250, 40}, {240, 50}, 30, menu::kMuted,
               5);
    toggle(b, card, "VibrationOn", "ON", {110, 40}, menu::kGreen, "VibrationButton", m.VibrationOnButton);
    toggle(b, card, "VibrationOff", "OFF", {110, 40}, menu::kGrey, "VibrationButton", m.VibrationOffButton);
    menu::text(s, card, "SteeringLabel", "STEERING", {0.5f, 0.5f}, {0, -50}, {600, 40}, 28, menu::kMuted);
    // Each row ties a button to its operation and to the menu field that takes its image, so name,
    // action and tint cannot get out of step.
    const struct {
        const char* name;
        const char* caption;
        const char* op;
        Ref<Image> MainMenuManager::*field;
    } schemes[] = {{"ButtonsControl", "BUTTONS", "ButtonControlsBtn", &MainMenuManager::ButtonControlButton},
                   {"WheelControl", "WHEEL", "SteerControlsBtn", &MainMenuManager::SteerControlButton},
                   {"TiltControl", "TILT", "TiltControlsBtn", &MainMenuManager::TiltControlButton}};
    for (int i = 0; i < 3; ++i) {
        // White until chosen: the menu tints the chosen scheme red.
        Button& scheme =
            menu::button(s, card, schemes[i].name, schemes[i].caption, {0.5f, 0.5f},
                         {-250.0f + i * 250.0f, -120}, {220, 70}, colors::kWhite, "", menu::kInk);
        scheme.addBinding(m, schemes[i].op);
        scheme.addBinding(m, "Playsound");
        // The menu needs the image the button draws with, not the button, to colour the chosen
        // scheme.
        m.*schemes[i].field = scheme.targetImage();
    }
    slideIn(card, SlideType::FromBottom, slide::kSteady);
}

// Makes just the panel and its title. The buttons wait until the other screens exist, because they
// bind those as targets, while those screens need this panel for their way back.
void buildMainScreen(Build& b) {
    Scene& s = b.scene;
    GameObject& main = ui::box(s, b.canvas, "MainPanel", {0.5f, 0.5f}, {0, 0}, {1280, 720});
    main.getComponent<RectTransform>()->stretch();
    b.main = &main;
    GameObject& title = ui::box(s, main, "TitleBlock", {0, 1}, {400, -130}, {740, 170});
    menu::text(s, title, "Name", "CIRCUIT RACE", {0.5f, 0.5f}, {0, 26}, {740, 100}, 80, menu::kAmber, 3);
    menu::text(s, title, "Tagline", "24 tracks, 144 levels, up to eight rivals", {0.5f, 0.5f}, {4, -42},
               {740, 40}, 26, colors::kWhite, 3);
    slideIn(title, SlideType::FromLeft, slide::kSlow);
}

// The order matters: the main panel first, for the back buttons; then the screens; the garage
// before the lineup, which adds a button to it; and the main screen's own buttons last, when all
// their targets exist.
void buildScreens(Build& b) {
    MainMenuManager& m = b.menu;
    buildMainScreen(b);
    GameObject& levels = screen(b, "LevelsPanel", "LEVELS");
    GameObject& quick = screen(b, "QuickRacePanel", "QUICK RACE");
    GameObject& settings = screen(b, "SettingsPanel", "SETTINGS");
    buildLevelsScreen(b, levels);
    buildQuickRaceScreen(b, quick);
    buildSettingsScreen(b, settings);
    buildGarageScreen(b);
    buildLineup(b);

    // The levels button also has the locks checked, so tiles opened by a win show as soon as the
    // screen does.
    opener(b, "LevelsButton", "LEVELS", "six lists of 24 races", 150, menu::kAmber, &levels, menu::kInk)
        .addBinding(m, "CheckUnlockLevels");
    opener(b, "QuickRaceButton", "QUICK RACE", "any track, any way round", 50, menu::kBlue, &quick);
    // A steering wheel on the levels button, turning as if the race had begun.
    turningWheel(b.scene, *b.main->findChild("LevelsButton"), {0, 0.5f}, {44, 0}, 52, menu::kInk, -90);
    Button& garage = opener(b, "GarageButton", "GARAGE", "six cars to win", -50, menu::kTeal, b.garage);
    // The garage needs more than its panel: its objects are switched on, and its back button,
    // hidden on its own, is shown again.
    garage.addBinding(m, "ActivateGarageObjects");
    garage.addBinding(m, "ActivateGarage", Value(m.Back.get()));
    opener(b, "SettingsButton", "SETTINGS", "steering, sound, vibration", -150, menu::kCardLight, &settings);

    // Along the bottom: back to the highway, share, more games, quit.
    const struct {
        const char* name;
        const char* caption;
        float x;
        const char* op;
    } row[] = {{"HighwayButton", "HIGHWAY", 150, nullptr},
               {"ShareButton", "SHARE", 350, "ShareBtn"},
               {"MoreButton", "MORE GAMES", 570, "MoreBtn"},
               {"QuitButton", "QUIT", 770, nullptr}};
    for (const auto& r : row) {
        Button& button =
            menu::button(b.scene, *b.main, r.name, r.caption, {0, 0}, {r.x, 56}, {190, 62}, menu::kCardLight);
        button.addBinding(m, "Playsound");
        if (r.op)
            button.addBinding(m, r.op);
        // The comparison goes through std::string to compare the text; comparing the two pointers
        // would not. The highway and quit panels open over the main screen, which is not hidden
        // for them, and both must be built before this loop.
        if (std::string(r.name) == "HighwayButton")
            button.addBinding(m, "ActivatePanel", Value(b.home));
        if (std::string(r.name) == "QuitButton")
            button.addBinding(m, "ActivatePanel", Value(m.quitConfirmWindow.get()));
        slideIn(button.gameObject(), SlideType::FromBottom, slide::kSteady);
    }
    // Each time the main screen shows, its column comes in from the right one button after another.
    const float cascade[] = {0.3f, 0.26f, 0.23f, 0.2f};
    // Paired by position with the values above. The names must match those given to opener(),
    // because the found child is dereferenced at once.
    const char* column[] = {"LevelsButton", "QuickRaceButton", "GarageButton", "SettingsButton"};
    for (int i = 0; i < 4; ++i)
        slideIn(*b.main->findChild(column[i]), SlideType::FromRight, cascade[i]);
}

void buildQuitDialog(Build& b) {
    // Filled in by the dialog helper, which returns the shade behind the card; the text and
    // buttons go on the card.
    GameObject* card = nullptr;
    GameObject& shade = menu::dialog(b.scene, b.canvas, "QuitConfirm", {560, 300}, card);
    menu::text(b.scene, *card, "Question", "Leave Torvanta?", {0.5f, 0.5f}, {0, 60}, {500, 60}, 40);
    menu::button(b.scene, *card, "Yes", "LEAVE", {0.5f, 0.5f}, {-120, -60}, {200, 72}, menu::kRed)
        .addBinding(b.menu, "Button_QuitConfirm");
    menu::button(b.scene, *card, "No", "STAY", {0.5f, 0.5f}, {120, -60}, {200, 72}, menu::kGreen)
        .addBinding(b.menu, "CancelQuit");
    shade.setActive(false);
    // Stored before the screens are built, since the main screen's quit button binds this window.
    b.menu.quitConfirmWindow = &shade;
}

void buildLoading(Build& b) {
    Scene& s = b.scene;
    GameObject& panel = ui::panel(s, b.canvas, "LoadingImage", kNight);
    menu::text(s, panel, "Name", "CIRCUIT RACE", {0.5f, 0.5f}, {0, 110}, {900, 120}, 80, menu::kAmber);
    GameObject& track = menu::card(s, panel, "Bar", {0.5f, 0.5f}, {0, -10}, {640, 22}, {1, 1, 1, 0.14f});
    GameObject& fill = ui::box(s, track, "Fill", {0.5f, 0.5f}, {0, 0}, {640, 22});
    Image& fillImage = fill.addComponent<Image>();
    fillImage.setColor(menu::kAmber);
    // The bar grows by showing more of the image from one side, while the rectangle keeps its full
    // width.
    fillImage.setFillMethod(FillMethod::Horizontal);
    auto& bar = track.addComponent<Slider>();
    // The slider counts in percent, like the text under it: a value of 50 fills 320 of the 640
    // width.
    bar.setRange(0, 100);
    bar.setFillImage(&fillImage);
    b.menu.ProgressSlider = &bar;
    b.menu.LoadingText = &menu::text(s, panel, "LoadingText", "0%", {0.5f, 0.5f}, {0, -70}, {400, 50}, 32);
    turningWheel(s, panel, {0.5f, 0.5f}, {-380, -10}, 56, menu::kAmber, -150);
    panel.setActive(false);
    b.menu.LoadingImage = &panel;
}

// The player's cars go in by garage order, so an index into the list is also the car number. Both
// lists hold showroom cars, fit to be shown but not driven.
void offerCars(MainMenuManager& m) {
    for (const CircuitCar& car : circuitGarage())
        m.PlayerVehicles.push_back(circuitShowroomCar(car.model));
    for (const CarSpec& model : circuitOpponents())
        m.AIVehicles.push_back(circuitShowroomCar(model));
}

}  // namespace

// Creates the manager, fills its car lists and sounds, then runs the builders in the order their
// bindings need: cameras, quit dialog and highway panel before the screens that refer to them.
void buildCircuitMenuScene(Scene& scene) {
    auto& m = scene.createObject("MenuManager").addComponent<MainMenuManager>();
    m.TotalTracks = 24;
    // Comes before the screens because the lineup hall is built from the player's list.
    offerCars(m);
    m.source = &sound(scene, "ClickSound", "click", false);
    m.Backsource = &sound(scene, "BackSound", "back", false);
    m.MenuSound = &sound(scene, "MenuMusic", "music2", true).gameObject();
    GameObject& canvas = ui::canvas(scene, "LiveCanvas");
    // Holds references to the scene, the manager and the canvas; the builders fill in the rest.
    Build b{scene, m, canvas};
    buildStartLine(b);
    buildShowroom(b);
    buildQuitDialog(b);
    b.home = &menuLoadingPanel(scene, canvas);
    buildScreens(b);
    buildLoading(b);
    // The dialog and the loading screens draw over the screens.
    for (GameObject* over : {m.quitConfirmWindow.get(), b.home, m.LoadingImage.get()})
        over->setAsLastSibling();
    // The keys get their panels after all the builders have run; taken any earlier, some of these
    // pointers would still be null.
    auto& keys = scene.createObject("MenuKeys").addComponent<CircuitMenuKeys>();
    keys.menu = &m;
    keys.mainPanel = b.main;
    keys.garagePanel = b.garage;
    keys.screens = b.screens;
    keys.home = b.home;
    keys.lineup = b.lineup;
    keys.lineupBack = b.lineupBack;
    // A cover for the first moments, as the race and the other menu have.
    GameObject& cover = ui::panel(scene, canvas, "Cover", kNight);
    menu::text(scene, cover, "Title", "CIRCUIT RACE", {0.5f, 0.5f}, {0, 20}, {1000, 110}, 80, menu::kAmber);
    cover.addComponent<OFFloadingScrn>();
    // The main screen comes in as the cover goes, as it does each time it is shown.
    cover.addComponent<SlideInAfterCover>().screen = b.main;
}

}  // namespace tv
