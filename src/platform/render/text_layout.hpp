#pragma once
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/draw_list.hpp"
#include "platform/render/font_atlas.hpp"

namespace tv {

/// One character placed on screen.
struct GlyphQuad {
    UiRect rect;         ///< pixels, top-left origin
    glm::vec2 uv0, uv1;  ///< atlas region
};

/// Places characters of texts inside their rectangles: alignment, line breaks at '\n' and, when
/// asked, at spaces to fit the width. Keeps its scratch storage between calls.
class TextLayout {
  public:
    /// Appends the quads of `text` drawn with `style` to `out`; returns the number of lines.
    int layout(const FontAtlas& atlas, std::string_view text, const UiTextStyle& style,
               std::vector<GlyphQuad>& out);

  private:
    struct Line {
        std::size_t begin, end;  // byte range in the text
        float width;             // pixels at the requested size
    };
    void breakLines(const FontFace& face, float scale, std::string_view text, const UiTextStyle& style);

    std::vector<Line> lines_;
};

}  // namespace tv
