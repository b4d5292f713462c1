/*
 * Changes a text's content, size and alignment, raising the revision only when a value really
 * differs, so repeated writes cost no new layout.
 */
#include "platform/ui/text.hpp"

#include <cmath>

namespace tv {

void Text::describe(TypeBuilder<Text>& t) {
    t.property("text", &Text::text, &Text::setText).property("fontSize", &Text::fontSize, &Text::setFontSize);
}

void Text::setText(std::string text) {
    if (text == text_)
        return;
    text_ = std::move(text);
    ++revision_;
}

void Text::setFontSize(float size) {
    // A size that is not finite or not positive leaves the old one.
    if (!std::isfinite(size) || size <= 0 || size == fontSize_)
        return;
    fontSize_ = size;
    ++revision_;
}

void Text::setAlignment(TextAlignment alignment) {
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    ++revision_;
}

}  // namespace tv
