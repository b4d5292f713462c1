#pragma once
#include "platform/core/component.hpp"

namespace tv {

/// The blinking highlights behind the menu's play, car, mode and level buttons that guide a
/// first-time player. From the first menu start after the player has once chosen the one-way
/// mode ("blinkbtnOff" 1) they are switched off.
class blinkscript : public Behaviour<blinkscript> {
  public:
    static constexpr const char* kTypeName = "blinkscript";
    static void describe(TypeBuilder<blinkscript>& t) {
        t.field("BtnPlayBklink", &blinkscript::BtnPlayBklink)
            .field("BtnCarslcBklink", &blinkscript::BtnCarslcBklink)
            .field("BtnModeBklink", &blinkscript::BtnModeBklink)
            .field("BtnLvlBklink", &blinkscript::BtnLvlBklink);
    }

    void start() override;

    // Each highlight carries an animation switch and an image.
    Ref<GameObject> BtnPlayBklink;
    Ref<GameObject> BtnCarslcBklink;
    Ref<GameObject> BtnModeBklink;
    Ref<GameObject> BtnLvlBklink;
};

}  // namespace tv
