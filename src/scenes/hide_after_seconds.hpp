#pragma once
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"

namespace tv {

/// Hides its object `seconds` of game time after it was last shown (a hint that goes by itself).
class HideAfterSeconds : public Behaviour<HideAfterSeconds> {
  public:
    static constexpr const char* kTypeName = "HideAfterSeconds";
    static void describe(TypeBuilder<HideAfterSeconds>& t) {
        t.field("seconds", &HideAfterSeconds::seconds).op("Hide", &HideAfterSeconds::Hide);
    }
    void onEnable() override { invoke(&HideAfterSeconds::Hide, seconds); }
    void Hide() { gameObject().setActive(false); }

    float seconds = 10;
};

}  // namespace tv
