/*
 * Checks one stored flag at start: at 1 the highlights are switched off, at any other value they
 * stay as the scene set them.
 */
#include "frontend/blinkscript.hpp"

#include "platform/surface/platform.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/ui_animation.hpp"
#include "state/pref_keys.hpp"

namespace tv {

void blinkscript::start() {
    if (platform().store.getInt(keys::blinkbtnOff) != 1)
        return;
    for (GameObject* highlight :
         {BtnPlayBklink.get(), BtnCarslcBklink.get(), BtnModeBklink.get(), BtnLvlBklink.get()}) {
        if (!highlight)
            continue;
        // Only the two components are disabled; the highlight object itself is not deactivated.
        if (auto* animation = highlight->getComponent<UiAnimation>())
            animation->setEnabled(false);
        if (auto* image = highlight->getComponent<Image>())
            image->setEnabled(false);
    }
}

}  // namespace tv
