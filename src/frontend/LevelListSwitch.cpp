/*
 * Turns a mode number into visibility, showing the list and marker at that index and hiding the
 * rest. Enabling the object replays the stored mode, with -1 standing for none.
 */
#include "frontend/LevelListSwitch.hpp"

#include "frontend/ui_switches.hpp"
#include "platform/surface/platform.hpp"
#include "state/game_mode.hpp"

namespace tv {

void LevelListSwitch::onEnable() {
    const std::optional<GameMode> chosen = activeMode(platform().store);
    ShowList(chosen ? static_cast<int>(*chosen) : -1);
}

void LevelListSwitch::ShowList(int mode) {
    for (int i = 0; i < static_cast<int>(lists.size()); ++i) {
        frontend::setShown(lists[static_cast<std::size_t>(i)].get(), i == mode);
        frontend::setShown(markers[static_cast<std::size_t>(i)].get(), i == mode);
    }
    frontend::setShown(hint.get(), mode < 0 || mode >= static_cast<int>(lists.size()));
}

}  // namespace tv
