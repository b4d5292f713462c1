#pragma once
#include <array>

#include "platform/core/component.hpp"

namespace tv {

/// The play screen's right half: one level list per mode, of which one is shown. When the screen
/// opens it shows the list of the mode chosen last (the mode flags), or a hint to pick a mode
/// when none is; the mode buttons switch lists through ShowList. Each mode has a marker that
/// shows which one is picked.
class LevelListSwitch : public Behaviour<LevelListSwitch> {
  public:
    static constexpr const char* kTypeName = "LevelListSwitch";
    static void describe(TypeBuilder<LevelListSwitch>& t) {
        t.field("lists", &LevelListSwitch::lists).field("markers", &LevelListSwitch::markers);
        t.field("hint", &LevelListSwitch::hint);
        t.op("ShowList", &LevelListSwitch::ShowList);
    }

    void onEnable() override;
    /// Shows the level list of mode `mode` (0 one-way, 1 two-way, 2 time-left, 3 race) and hides
    /// the others and the hint; any other number shows the hint alone.
    void ShowList(int mode);

    std::array<Ref<GameObject>, 4> lists;    ///< in mode order
    std::array<Ref<GameObject>, 4> markers;  ///< shown on the picked mode's button
    Ref<GameObject> hint;                    ///< shown while no mode is picked
};

}  // namespace tv
