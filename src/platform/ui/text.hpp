#pragma once
#include <cstdint>
#include <string>

#include "platform/core/component.hpp"
#include "platform/ui/color.hpp"
#include "platform/ui/text_alignment.hpp"

namespace tv {

/// A line (or lines, split at '\n') of text drawn in its object's rectangle. Texts do not catch
/// touches: a label on a button lets the press through to the button.
class Text final : public Behaviour<Text> {
  public:
    static constexpr const char* kTypeName = "Text";
    static void describe(TypeBuilder<Text>& t);

    /// The text shown, UTF-8.
    const std::string& text() const { return text_; }
    void setText(std::string text);
    /// Height of a line, reference pixels (> 0). Default 32.
    float fontSize() const { return fontSize_; }
    void setFontSize(float size);
    /// Colour of the glyphs; read back exactly as written (game code compares it). Default white.
    const Color& color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment);
    /// Grows whenever the text, size or alignment change, so the renderer lays glyphs out again
    /// only then.
    uint32_t revision() const { return revision_; }

  private:
    std::string text_;
    float fontSize_ = 32;
    Color color_ = colors::kWhite;
    TextAlignment alignment_ = TextAlignment::MiddleCenter;
    uint32_t revision_ = 0;
};

}  // namespace tv
