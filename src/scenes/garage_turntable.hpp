#pragma once
#include "frontend/MenuManagerScippt.hpp"
#include "platform/core/component.hpp"

namespace tv {

/// Turns the garage's stand slowly, and the car on it with it, so the player sees it all round.
class GarageTurntable : public Behaviour<GarageTurntable> {
  public:
    static constexpr const char* kTypeName = "GarageTurntable";
    static void describe(TypeBuilder<GarageTurntable>& t) {
        t.field("menu", &GarageTurntable::menu)
            .field("stand", &GarageTurntable::stand)
            .field("degreesPerSecond", &GarageTurntable::degreesPerSecond);
    }

    void update() override;

    Ref<MenuManagerScippt> menu;  ///< whose car model stands on the stand
    Ref<GameObject> stand;        ///< the stand's place and turn (the menu's `spawnpostion`)
    float degreesPerSecond = 14;  ///< about the vertical axis, game time
};

}  // namespace tv
