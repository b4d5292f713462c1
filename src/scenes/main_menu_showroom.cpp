// The lineup: every car of the garage in a row in a hall of its own, a rig that carries the
// camera along to the car on show, and the screen that steps along the row.
#include "content/garage_lineup.hpp"
#include "frontend/MenuManagerScippt.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "presentation/CarRotate.hpp"
#include "presentation/Car_Selctio.hpp"
#include "scenes/lineup_hall.hpp"
#include "scenes/main_menu_parts.hpp"
#include "scenes/menu_widgets.hpp"
#include "scenes/scene_motion.hpp"
#include "scenes/ui_builder.hpp"

namespace tv::menu {
namespace {

// Far along -x, so that neither the road's camera nor the garage's sees the hall.
constexpr glm::vec3 kHall{-1000, 0, 0};

}  // namespace

void buildLineupHall(MenuBuild& build) {
    LineupHall hall = tv::buildLineupHall(build.scene, kHall, garageShowroomPrefabs(build.scene.engine()));
    build.lineup = &hall.row;
    build.showroomCamera = &hall.camera;
}

void buildShowroomScreen(MenuBuild& build) {
    Scene& s = build.scene;
    MenuManagerScippt& m = build.menu;
    CarRotate& row = *build.lineup;
    GameObject& screen = ui::box(s, build.canvas, "Showroom", {0.5f, 0.5f}, {0, 0}, {1280, 720});
    screen.getComponent<RectTransform>()->stretch();
    screen.addComponent<Car_Selctio>();
    build.showroom = &screen;

    const LineupArrows arrows = buildLineupControls(s, screen, row);
    clickForward(build, arrows.left);
    clickForward(build, arrows.right);

    // Back to the garage: its car back on the stand and its camera on.
    Button& back = screenHeader(build, screen, "The lineup");
    switchPanels(build, back, nullptr, &screen);
    switchPanels(build, back, build.garage, build.showroomCamera);
    back.addBinding(m, "CarSpawn");
    back.addBinding(m, "CheckVehicle");
    clickBack(build, back);

    for (const char* part : {"BackButton", "Title"})
        slideIn(*screen.findChild(part), SlideType::FromTop, slide::kSteady);
    screen.setActive(false);

    // From the garage: the stand's car goes, the hall's camera comes on, and the row is set out.
    Button& open =
        button(s, *build.garage, "LineupButton", "See the lineup", {0, 1}, {190, -118}, {240, 54}, kTeal);
    open.gameObject().getComponent<Image>()->setSprite("pill");
    open.addBinding(m, "BackBtn");
    switchPanels(build, open, &screen, build.garage);
    switchPanels(build, open, build.showroomCamera, m.GarageCamera.get());
    open.addBinding(row, "ActiveCurrentCar", Value(0));
    clickForward(build, open);
    slideIn(open.gameObject(), SlideType::FromTop, slide::kSteady);
}

}  // namespace tv::menu
