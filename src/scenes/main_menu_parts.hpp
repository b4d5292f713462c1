#pragma once
// The pieces of the traffic racer's menu scene, built one after another into one canvas around
// one MenuManagerScippt. Each piece hands the menu manager the objects it made.
#include <glm/vec3.hpp>

namespace tv {

class GameObject;
class MenuManagerScippt;
class Scene;
class blinkscript;
struct MenuTexts;

namespace menu {

/// What every piece of the menu scene builds on.
struct MenuBuild {
    Scene& scene;
    GameObject& canvas;                    ///< the menu's screen canvas
    MenuManagerScippt& menu;               ///< handed every object it works on
    blinkscript& hints;                    ///< the first-time highlights
    const MenuTexts& texts;                ///< words from assets/menu.json
    GameObject* main = nullptr;            ///< the main panel
    GameObject* play = nullptr;            ///< the mode and level screen
    GameObject* garage = nullptr;          ///< the garage screen
    GameObject* settings = nullptr;        ///< the settings dialog
    GameObject* showroom = nullptr;        ///< the showroom screen, the whole lineup in a row
    GameObject* showroomCamera = nullptr;  ///< the camera on the showroom's rig
    class CarRotate* lineup = nullptr;     ///< the showroom's row of cars
};

/// The 3D world behind the menu: a road at dusk with parked cars, and the main camera on it.
void buildMenuWorld(MenuBuild& build);
/// The showroom: a turning stand under lamps before the garage camera, far from the road.
void buildShowroom(MenuBuild& build);
/// The lineup hall: every garage car in a row, a rig carrying the camera along it, far from the
/// road and the garage.
void buildLineupHall(MenuBuild& build);
/// The showroom screen over the lineup hall: stepping along the row, the car's number, back.
void buildShowroomScreen(MenuBuild& build);
/// The play screen: the mode list with its locks, the four level lists with theirs.
void buildPlayScreen(MenuBuild& build);
/// The garage screen: stepping through the cars, buying, paint, driving.
void buildGarageScreen(MenuBuild& build);
/// The settings dialog, the mode information, the quit and back-key dialogs, the other games.
void buildDialogs(MenuBuild& build);

/// Gives the press of `button` the forward click (which also closes the quit window 15 s later).
void clickForward(MenuBuild& build, class Button& button);
/// Gives the press of `button` the back click.
void clickBack(MenuBuild& build, class Button& button);
/// `button` shows `open` and hides `close` (either may be null).
void switchPanels(MenuBuild& build, class Button& button, GameObject* open, GameObject* close);
/// A round back button at the top left of `screen` with a title beside it.
class Button& screenHeader(MenuBuild& build, GameObject& screen, const char* title);

}  // namespace menu
}  // namespace tv
