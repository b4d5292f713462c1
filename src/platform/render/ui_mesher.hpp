#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/draw_list.hpp"
#include "platform/render/font_atlas.hpp"
#include "platform/render/text_layout.hpp"

namespace tv {

/// A corner of an interface triangle, in window pixels.
struct UiVertex {
    glm::vec2 position;  ///< pixels, top-left origin, y down
    glm::vec2 uv;        ///< image or glyph atlas coordinates
    glm::u8vec4 color;   ///< tint, straight alpha
    glm::vec2 local;     ///< position relative to the item's centre before rotation, pixels
    glm::vec4 shape;     ///< half width, half height, corner radius (pixels), kind (0 image, 1 glyph)
};

/// Triangles that share one image texture (glyphs read the atlas and fit in any run).
struct UiBatch {
    TextureId texture = kNoTexture;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
};

/// Turns the interface items of a draw list into triangles in drawing order: world labels first
/// (under the screen interface), then quads and texts by their order. Fill amounts cut the
/// geometry, so every image is drawn by one shader. Keeps its storage between frames.
class UiMesher {
  public:
    void build(const DrawList& list, const FontAtlas& fonts, glm::ivec2 viewport);

    std::span<const UiVertex> vertices() const { return vertices_; }
    std::span<const UiBatch> batches() const { return batches_; }
    /// Quads made, glyphs included.
    uint32_t quadCount() const { return quads_; }

    /// Appends the triangles of one quad (exposed for tests of the fill geometry).
    void addQuad(const UiQuad& quad);

  private:
    struct Item {
        int order;
        int kind;  // 0 quad, 1 text
        uint32_t index;
        bool operator<(const Item& other) const {
            if (order != other.order)
                return order < other.order;
            if (kind != other.kind)
                return kind < other.kind;
            return index < other.index;
        }
    };
    void addText(const DrawList& list, const UiText& text, const FontAtlas& fonts);
    void addWorldTexts(const DrawList& list, const FontAtlas& fonts, glm::ivec2 viewport);
    void addGlyphs(const glm::vec4& color);
    void useTexture(TextureId texture);
    void pushVertex(const UiQuad& quad, const glm::vec2& position, glm::u8vec4 color, const glm::vec4& shape);

    std::vector<UiVertex> vertices_;
    std::vector<UiBatch> batches_;
    std::vector<Item> items_;
    std::vector<GlyphQuad> glyphs_;
    TextLayout layout_;
    uint32_t quads_ = 0;
};

}  // namespace tv
