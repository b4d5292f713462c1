/*
 * Keeps a class-wide list of driving buttons and applies image switches and input resets to it.
 * start() fills the list from the scene; hide, show and CancelInputs then walk it through the
 * engine's statics, so until start() has run they act on whatever the list already held.
 */
#include "level/RCCButtons.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/vehicle/driving_control.hpp"
#include "platform/vehicle/steering_wheel_control.hpp"

namespace tv {
namespace {

void setImagesOn(Engine& engine, bool on) {
    // A listed button may be gone or have no target image; such an entry is skipped, not removed.
    for (const Ref<Button>& listed : engine.statics<RCCButtonsStatics>().rccUIButtons)
        if (Button* button = listed.get())
            if (Image* image = button->targetImage())
                image->setEnabled(on);
}

}  // namespace

void RCCButtons::describe(TypeBuilder<RCCButtons>& t) {
    t.reading("rccUIButtons", &RCCButtons::buttonCount);
    t.op("hide", &RCCButtons::hideAll)
        .op("show", &RCCButtons::showAll)
        .op("CancelInputs", &RCCButtons::cancelAll);
}

void RCCButtons::start() {
    // Pedals and steer buttons first, then the steering wheel, each in the order of the scene.
    std::vector<Ref<Button>>& list = statics<RCCButtonsStatics>().rccUIButtons;
    // The list belongs to the engine, not to this component, so without clearing, a second start
    // would append to the earlier entries.
    list.clear();
    for (DrivingControl* control : scene().findObjectsOfType<DrivingControl>())
        list.emplace_back(control->button());
    for (SteeringWheelControl* wheel : scene().findObjectsOfType<SteeringWheelControl>())
        list.emplace_back(wheel->button());
}

void RCCButtons::hide(Engine& engine) {
    setImagesOn(engine, false);
}

void RCCButtons::show(Engine& engine) {
    setImagesOn(engine, true);
}

void RCCButtons::CancelInputs(Engine& engine) {
    for (const Ref<Button>& listed : engine.statics<RCCButtonsStatics>().rccUIButtons) {
        Button* button = listed.get();
        if (!button)
            continue;
        if (auto* control = button->getComponent<DrivingControl>())
            control->cancelInput();
        // Tested independently of the control above, so a button object carrying both components
        // has both reset.
        if (auto* wheel = button->getComponent<SteeringWheelControl>())
            wheel->cancelInput();
    }
}

int RCCButtons::buttonCount() const {
    return static_cast<int>(statics<RCCButtonsStatics>().rccUIButtons.size());
}

}  // namespace tv
