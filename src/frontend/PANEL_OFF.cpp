/*
 * Leaves the tips alone at start and hides them by a timer.
 */
#include "frontend/PANEL_OFF.hpp"

#include "frontend/ui_switches.hpp"

namespace tv {

void PANEL_OFF::start() {
    invoke(&PANEL_OFF::Tip, kTipSeconds);
}

void PANEL_OFF::Tip() {
    frontend::setShown(tipCanVas.get(), false);
}

}  // namespace tv
