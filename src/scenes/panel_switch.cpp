/*
 * Switches panels on and off for scene buttons; a call without a panel does nothing.
 */
#include "scenes/panel_switch.hpp"

#include "platform/core/game_object.hpp"

namespace tv {

void PanelSwitch::Show(GameObject* panel) {
    if (panel)
        panel->setActive(true);
}

void PanelSwitch::Hide(GameObject* panel) {
    if (panel)
        panel->setActive(false);
}

}  // namespace tv
