#pragma once
// Small null-safe steps the front end's components take on scene objects they were handed: a
// missing object is skipped, as everywhere in the game's logic.
#include "platform/core/game_object.hpp"
#include "platform/ui/color.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace tv::frontend {

/// Shows or hides `object` when it is there.
inline void setShown(GameObject* object, bool shown) {
    if (object)
        object->setActive(shown);
}

/// Tints the image on `object` when there is one.
inline void tint(GameObject* object, const Color& color) {
    if (object)
        if (Image* image = object->getComponent<Image>())
            image->setColor(color);
}

/// Writes `text` into `label` when it is there.
inline void write(Text* label, std::string text) {
    if (label)
        label->setText(std::move(text));
}

/// The three control-scheme buttons of a settings panel, tinted for a stored "Controls" value:
/// the chosen one pure red, the other two pure white. Any value but 0, 1 and 2 leaves them as
/// they are. True when it tinted.
inline bool tintControlButtons(int controls, GameObject* buttons, GameObject* steer, GameObject* tilt) {
    if (controls < 0 || controls > 2)
        return false;
    tint(buttons, controls == 0 ? colors::kRed : colors::kWhite);
    tint(steer, controls == 1 ? colors::kRed : colors::kWhite);
    tint(tilt, controls == 2 ? colors::kRed : colors::kWhite);
    return true;
}

}  // namespace tv::frontend
