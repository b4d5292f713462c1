/*
 * On start, shows the panel unless the stored flag is already nonzero, then writes 1 there so that
 * later starts return early.
 */
#include "level/Congrats_panel.hpp"

#include "level/level_objects.hpp"
#include "platform/surface/platform.hpp"
#include "state/pref_keys.hpp"

namespace tv {

void Congrats_panel::describe(TypeBuilder<Congrats_panel>& t) {
    t.field("panel", &Congrats_panel::panel);
}

void Congrats_panel::start() {
    PrefStore& store = platform().store;
    if (store.getInt(keys::Ftime) != 0)
        return;
    setShown(panel, true);
    store.setInt(keys::Ftime, 1);
}

}  // namespace tv
