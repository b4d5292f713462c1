/*
 * Converts the quads and texts of a draw list into one flat vertex list, plus batches that each
 * mark a run of vertices sharing a texture. A build empties the previous results, places world
 * labels, then sorts the screen items and meshes them one by one. Quads and glyphs both append at
 * the end of the vertex list and raise the count of the last batch, so a batch must be open before
 * a vertex goes in. Glyphs join whatever batch is open; only quads ask for a particular texture.
 */
#include "platform/render/ui_mesher.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/camera_math.hpp"

namespace tv {

namespace {

constexpr float kTwoPi = 6.28318530718f;

glm::u8vec4 toBytes(const glm::vec4& c) {
    const auto b = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Point on the rectangle's outline in the screen direction of a clockwise sweep angle from 12 o'clock.
glm::vec2 outlinePoint(const glm::vec2& center, const glm::vec2& half, float angle, bool mirrored) {
    glm::vec2 dir{std::sin(angle), -std::cos(angle)};
    if (mirrored)
        dir.x = -dir.x;
    // The larger ratio belongs to the edge the ray meets first, so dividing by it lands on the
    // outline. With half size 50 by 25 and a quarter turn, dir is (1, 0), reach is 1/50 and the
    // point lies 50 pixels right of the centre. The 1e-6 floor prevents division by zero.
    const float reach =
        std::max(std::abs(dir.x) / std::max(half.x, 1e-6f), std::abs(dir.y) / std::max(half.y, 1e-6f));
    return center + dir / reach;
}

}  // namespace

void UiMesher::build(const DrawList& list, const FontAtlas& fonts, glm::ivec2 viewport) {
    vertices_.clear();
    batches_.clear();
    items_.clear();
    quads_ = 0;
    // World labels go in before the sort, so their vertices precede those of every screen item
    // whatever its order value.
    if (fonts.loaded() && list.worldVisible)
        addWorldTexts(list, fonts, viewport);
    for (uint32_t i = 0; i < list.quads().size(); ++i)
        items_.push_back({list.quads()[i].order, 0, i});
    for (uint32_t i = 0; i < list.texts().size(); ++i)
        items_.push_back({list.texts()[i].style.order, 1, i});
    // The comparison falls back to kind and then index, so no two items tie and the result is
    // repeatable although std::sort is not stable. At equal order, quads come before texts.
    std::sort(items_.begin(), items_.end());
    for (const Item& item : items_) {
        if (item.kind == 0)
            addQuad(list.quads()[item.index]);
        else if (fonts.loaded())
            addText(list, list.texts()[item.index], fonts);
    }
    // A batch opened for a text that produced no glyphs can still be empty here. Only the last one
    // can be, since useTexture reuses an empty batch instead of adding another after it.
    if (!batches_.empty() && batches_.back().vertexCount == 0)
        batches_.pop_back();
}

void UiMesher::useTexture(TextureId texture) {
    if (!batches_.empty() && batches_.back().texture == texture)
        return;
    // An empty batch can simply change texture: nothing was appended since it was opened, so its
    // firstVertex still holds.
    if (!batches_.empty() && batches_.back().vertexCount == 0) {
        batches_.back().texture = texture;
        return;
    }
    batches_.push_back(UiBatch{texture, static_cast<uint32_t>(vertices_.size()), 0});
}

void UiMesher::pushVertex(const UiQuad& quad, const glm::vec2& position, glm::u8vec4 color,
                          const glm::vec4& shape) {
    const UiRect& r = quad.rect;
    const glm::vec2 center{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    // Texture coordinates follow the position within the whole rectangle, so a partial fill crops
    // the image instead of squeezing it. A quad at x 100, 200 wide and a quarter filled, ends at x
    // 150, where s is 0.25.
    const float s = r.width != 0 ? (position.x - r.x) / r.width : 0;
    const float t = r.height != 0 ? (position.y - r.y) / r.height : 0;
    const glm::vec2 uv{quad.uvRect.x + (quad.uvRect.z - quad.uvRect.x) * s,
                       quad.uvRect.y + (quad.uvRect.w - quad.uvRect.y) * t};
    const glm::vec2 local = position - center;
    glm::vec2 placed = position;
    if (quad.rotationDegrees != 0) {
        // y points down on screen, so this turn is clockwise as seen.
        const float a = glm::radians(quad.rotationDegrees);
        const float c = std::cos(a), sn = std::sin(a);
        placed = center + glm::vec2(local.x * c - local.y * sn, local.x * sn + local.y * c);
    }
    // Only the position is rotated; local stays in the unrotated frame, where it can be compared
    // with the half sizes in shape.
    vertices_.push_back(UiVertex{placed, uv, color, local, shape});
    ++batches_.back().vertexCount;
}

void UiMesher::addQuad(const UiQuad& quad) {
    const UiRect& r = quad.rect;
    const float amount = std::clamp(quad.fillAmount, 0.0f, 1.0f);
    // Rejecting invisible quads before touching the batches keeps them from splitting a run or
    // adding to the quad count.
    if (r.width <= 0 || r.height <= 0 || quad.color.a <= 0 || (quad.fill != QuadFill::None && amount <= 0))
        return;
    if (batches_.empty())
        batches_.push_back(UiBatch{quad.texture, 0, 0});
    useTexture(quad.texture);
    const glm::u8vec4 color = toBytes(quad.color);
    const glm::vec2 half{r.width * 0.5f, r.height * 0.5f};
    // The radius is limited to the shorter half side, so opposite corners cannot overlap; a
    // negative one becomes 0 below.
    const float radius = std::min(quad.cornerRadius, std::min(half.x, half.y));
    const glm::vec4 shape{half.x, half.y, std::max(0.0f, radius), 0};
    ++quads_;

    // A full radial fill falls through to the plain rectangle, which needs two triangles instead
    // of a fan.
    if (quad.fill == QuadFill::Radial && amount < 1) {
        // A fan from the centre: exact, since the outline is straight between the corners.
        const glm::vec2 center{r.x + half.x, r.y + half.y};
        const float end = amount * kTwoPi;
        // Angle from 12 o'clock to the top right corner; the other three follow by symmetry,
        // already in ascending order. For a 100 by 50 quad it is about 63 degrees, so a quarter
        // fill gives the angles 0, 63 and 90 and two triangles. Start, four corners and end fill
        // the six slots at most.
        const float corner = std::atan2(half.x, half.y);
        float angles[6];
        int n = 0;
        angles[n++] = 0;
        for (const float a : {corner, kTwoPi * 0.5f - corner, kTwoPi * 0.5f + corner, kTwoPi - corner})
            if (a < end)
                angles[n++] = a;
        angles[n++] = end;
        for (int i = 0; i + 1 < n; ++i) {
            pushVertex(quad, center, color, shape);
            pushVertex(quad, outlinePoint(center, half, angles[i], quad.fillFromEnd), color, shape);
            pushVertex(quad, outlinePoint(center, half, angles[i + 1], quad.fillFromEnd), color, shape);
        }
        return;
    }
    float x0 = r.x, x1 = r.x + r.width, y0 = r.y, y1 = r.y + r.height;
    if (quad.fill == QuadFill::Horizontal) {
        if (quad.fillFromEnd)
            x0 = x1 - r.width * amount;
        else
            x1 = x0 + r.width * amount;
    } else if (quad.fill == QuadFill::Vertical) {
        // Vertical fills grow from the bottom edge by default, and from the top with fillFromEnd,
        // as y points down.
        if (quad.fillFromEnd)
            y1 = y0 + r.height * amount;
        else
            y0 = y1 - r.height * amount;
    }
    const glm::vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (const int i : {0, 1, 2, 0, 2, 3})
        pushVertex(quad, corners[i], color, shape);
}

void UiMesher::addGlyphs(const glm::vec4& tint) {
    // Reached when text comes before any quad. A later quad with another texture takes this batch
    // over if it is still empty, or opens its own.
    if (batches_.empty())
        batches_.push_back(UiBatch{kNoTexture, static_cast<uint32_t>(vertices_.size()), 0});
    const glm::u8vec4 color = toBytes(tint);
    for (const GlyphQuad& g : glyphs_) {
        const glm::vec2 half{g.rect.width * 0.5f, g.rect.height * 0.5f};
        const glm::vec4 shape{half, 0, 1};
        const glm::vec2 center{g.rect.x + half.x, g.rect.y + half.y};
        const glm::vec2 p[4] = {{g.rect.x, g.rect.y},
                                {g.rect.x + g.rect.width, g.rect.y},
                                {g.rect.x + g.rect.width, g.rect.y + g.rect.height},
                                {g.rect.x, g.rect.y + g.rect.height}};
        const glm::vec2 uv[4] = {
            {g.uv0.x, g.uv0.y}, {g.uv1.x, g.uv0.y}, {g.uv1.x, g.uv1.y}, {g.uv0.x, g.uv1.y}};
        for (const int i : {0, 1, 2, 0, 2, 3})
            vertices_.push_back(UiVertex{p[i], uv[i], color, p[i] - center, shape});
        batches_.back().vertexCount += 6;
        ++quads_;
    }
}

void UiMesher::addText(const DrawList& list, const UiText& text, const FontAtlas& fonts) {
    if (text.style.color.a <= 0)
        return;
    // The glyph buffer is shared by all texts and addGlyphs emits its whole content, so it must be
    // emptied before each layout.
    glyphs_.clear();
    layout_.layout(fonts, list.textOf(text), text.style, glyphs_);
    addGlyphs(text.style.color);
}

void UiMesher::addWorldTexts(const DrawList& list, const FontAtlas& fonts, glm::ivec2 viewport) {
    if (list.worldTexts().empty() || viewport.x <= 0 || viewport.y <= 0)
        return;
    const float aspect = static_cast<float>(viewport.x) / static_cast<float>(viewport.y);
    const glm::mat4 projection = projectionMatrix(list.camera, aspect);
    const glm::mat4 viewProjection = projection * viewMatrix(list.camera);
    for (const WorldText& text : list.worldTexts()) {
        const glm::vec4 clip = viewProjection * glm::vec4(text.position, 1);
        // This test has to precede the division by clip.w, which would mirror points behind the
        // camera onto the screen.
        if (clip.w <= list.camera.nearPlane)
            continue;  // behind the camera
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        // The screen spans -1 to 1; the margin up to 1.5 keeps labels whose anchor is just outside
        // but whose text may still reach in.
        if (std::abs(ndc.x) > 1.5f || std::abs(ndc.y) > 1.5f || ndc.z > 1)
            continue;
        // Projects the world height to normalized units, then to pixels; the half is there because
        // those units span 2 over the viewport. A height of 1 at clip.w 10, with a projection
        // scale of 1.732 and 720 rows, gives about 62 pixels.
        const float pixels = text.height * projection[1][1] / clip.w * static_cast<float>(viewport.y) * 0.5f;
        if (pixels < 4)
            continue;  // too far to read
        UiTextStyle style;
        style.fontSize = std::min(pixels, 256.0f);
        style.color = text.color;
        style.bold = text.bold;
        style.wrap = false;
        style.align = TextAlign::MiddleCenter;
        const float x = (ndc.x * 0.5f + 0.5f) * static_cast<float>(viewport.x);
        const float y = (0.5f - ndc.y * 0.5f) * static_cast<float>(viewport.y);
        // The box is centred on the projected anchor, so middle-centre alignment puts the label's
        // middle there.
        style.rect = {x - 2000, y - style.fontSize, 4000, style.fontSize * 2};
        glyphs_.clear();
        layout_.layout(fonts, list.textOf(text), style, glyphs_);
        addGlyphs(text.color);
    }
}

}  // namespace tv
