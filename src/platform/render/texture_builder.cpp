/*
 * Computes the built-in textures from formulas, so no image files are needed. buildTexture picks a
 * recipe by name, and most recipes go through fill, which calls a shading function once per pixel
 * with coordinates in 0..1. Surfaces are coloured from hashed noise that repeats at the borders,
 * while interface shapes are signed distances, negative inside, that edgeCoverage turns into
 * alpha.
 */
#include "platform/render/texture_builder.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace tv {

namespace {

constexpr TextureOptions kSurface{true, true};
constexpr TextureOptions kInterface{false, false};

// Each name here has a branch in buildTexture; one without would yield an empty image. The array
// size has to change along with the list.
constexpr std::array<BuiltInTexture, 17> kBuiltIns = {{
    {"white", kSurface},
    {"checker", kSurface},
    {"asphalt", kSurface},
    {"grass", kSurface},
    {"concrete", kSurface},
    {"stripes", kSurface},
    {"noise", kSurface},
    {"water", kSurface},
    {"circle", kInterface},
    {"ring", kInterface},
    {"arrow", kInterface},
    {"gradient", kInterface},
    {"arrow_left", kInterface},
    {"arrow_right", kInterface},
    {"pedal_gas", kInterface},
    {"pedal_brake", kInterface},
    {"steering_wheel", kInterface},
}};

// Integer hash noise in 0..1, the same on every run so pictures are reproducible.
float hashNoise(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so large products and negative coordinates still
    // hash the same way everywhere.
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Value noise that tiles with period `period` cells.
float tiledValueNoise(float x, float y, int period, uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const auto cell = [&](int cx, int cy) {
        // The second modulo handles negative cells: with period 8, cell -1 gives 7 and cell 8
        // gives 0, which joins opposite borders.
        return hashNoise(((cx % period) + period) % period, ((cy % period) + period) % period, seed);
    };
    // Smooths the blend so its slope is zero at the cell corners and no grid lines show; 0.25
    // becomes about 0.156.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = cell(x0, y0) + (cell(x0 + 1, y0) - cell(x0, y0)) * sx;
    const float bottom = cell(x0, y0 + 1) + (cell(x0 + 1, y0 + 1) - cell(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Sums four layers of noise, each with twice the cells and half the weight of the one before. The
// period doubles with the cells, so every layer still tiles over 0..1.
float fractalNoise(float u, float v, int baseCells, uint32_t seed) {
    float sum = 0, amplitude = 0.5f, total = 0;
    int cells = baseCells;
    for (int octave = 0; octave < 4; ++octave) {
        sum += amplitude * tiledValueNoise(u * cells, v * cells, cells, seed + octave);
        total += amplitude;
        amplitude *= 0.5f;
        cells *= 2;
    }
    // The weights add up to 0.9375, so dividing by them restores the full 0..1 range.
    return sum / total;
}

glm::u8vec4 toBytes(const glm::vec3& rgb, float alpha = 1) {
    // Clamping comes first because converting an out-of-range float to a byte is undefined. The
    // added 0.5 rounds to nearest, so 0.5 becomes 128.
    const auto c = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {c(rgb.r), c(rgb.g), c(rgb.b), c(alpha)};
}

// Samples at pixel centres, so u and v never reach 0 or 1. At size 64 they run from about 0.008 to
// 0.992, and v grows downwards.
template <class Fn>
RgbaImage fill(int size, Fn&& shade) {
    RgbaImage image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.set(x, y, shade((x + 0.5f) / size, (y + 0.5f) / size));
    return image;
}

// Coverage of a shape edge over about one pixel, so the interface shapes stay smooth.
float edgeCoverage(float signedDistance, float pixel) {
    // Gives 0.5 on the edge itself, 1 from half a pixel inside and 0 from half a pixel outside.
    return std::clamp(0.5f - signedDistance / pixel, 0.0f, 1.0f);
}

// Signed distance from (u, v) to a box of half size (hx, hy) centred on the texture, corners rounded by r.
float roundedBoxDistance(float u, float v, float hx, float hy, float r) {
    const float qx = std::abs(u - 0.5f) - hx + r, qy = std::abs(v - 0.5f) - hy + r;
    // The first term measures outside the corners and sides, the second inside. At the centre of a
    // box with half sizes 0.46 the result is -0.46, the distance to the nearest side.
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Signed distance (approximate, exact on the edges) to the triangle a, b, c given clockwise in texture space.
float triangleDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    auto side = [p](glm::vec2 from, glm::vec2 to) {
        const glm::vec2 e = glm::normalize(to - from);
        return (p - from).x * e.y - (p - from).y * e.x;  // > 0 outside for clockwise corners
    };
    // A point is inside only if it is inside all three sides, hence the largest value. Corners in
    // the opposite order would flip the sign, and two equal corners would break the normalizing.
    return std::max({side(a, b), side(b, c), side(c, a)});
}

// The on-screen driving controls: a translucent pad with a solid symbol, white so the image's
// colour tints them. `symbol` gives the signed distance to the symbol's edge.
template <class Symbol>
RgbaImage controlPad(float halfWidth, float halfHeight, Symbol&& symbol) {
    constexpr int kSize = 128;
    constexpr float kPixel = 1.0f / kSize;
    return fill(kSize, [&](float u, float v) {
        const float pad = edgeCoverage(roundedBoxDistance(u, v, halfWidth, halfHeight, 0.12f), kPixel);
        const float mark = edgeCoverage(symbol(u, v), kPixel);
        // The larger value wins, so the symbol is fully opaque and the pad around it stays at
        // 0.35.
        return toBytes(glm::vec3(1), std::max(pad * 0.35f, mark));
    });
}

RgbaImage noiseSurface(const glm::vec3& dark, const glm::vec3& light, int cells, uint32_t seed) {
    return fill(256, [&](float u, float v) {
        const float n = fractalNoise(u, v, cells, seed);
        return toBytes(dark + (light - dark) * n);
    });
}

}  // namespace

std::span<const BuiltInTexture> builtInTextures() {
    return kBuiltIns;
}

RgbaImage buildTexture(std::string_view name) {
    if (name == "white")
        return RgbaImage(4, 4, {255, 255, 255, 255});
    if (name == "checker")
        return fill(64, [](float u, float v) {
            // Makes 8 by 8 squares of 8 pixels each, starting with a dark one at the top left.
            const bool dark = (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2 == 0;
            return dark ? glm::u8vec4{40, 40, 40, 255} : glm::u8vec4{235, 235, 235, 255};
        });
    if (name == "asphalt")
        return fill(256, [](float u, float v) {
            const float n = fractalNoise(u, v, 16, 11);
            // Scaling by the image size gives back the pixel's own index, so the grit varies from
            // pixel to pixel.
            const float grit = hashNoise(static_cast<int>(u * 256), static_cast<int>(v * 256), 5);
            // The noise spans 0.78 to 0.98; grit can lift it to 1.10, which toBytes cuts to 1.
            const float shade = 0.78f + 0.2f * n + (grit > 0.93f ? 0.12f : 0.0f);
            return toBytes(glm::vec3(shade));
        });
    if (name == "grass")
        return noiseSurface({0.55f, 0.72f, 0.38f}, {0.85f, 1.0f, 0.62f}, 8, 23);
    if (name == "concrete")
        return noiseSurface({0.80f, 0.80f, 0.78f}, {1.0f, 1.0f, 0.98f}, 12, 37);
    if (name == "water")
        return noiseSurface({0.55f, 0.75f, 0.95f}, {0.85f, 0.95f, 1.0f}, 4, 41);
    if (name == "noise")
        return noiseSurface({0, 0, 0}, {1, 1, 1}, 8, 53);
    if (name == "stripes")
        return fill(64, [](float u, float) {
            return (static_cast<int>(u * 4) % 2 == 0) ? glm::u8vec4{255, 255, 255, 255}
                                                      : glm::u8vec4{90, 90, 90, 255};
        });
    if (name == "circle" || name == "ring")
        return fill(128, [ring = name == "ring"](float u, float v) {
            const float r = std::hypot(u - 0.5f, v - 0.5f);
            float coverage = edgeCoverage(r - 0.5f, 1.0f / 128);
            if (ring)
                coverage *= 1.0f - edgeCoverage(r - 0.38f, 1.0f / 128);
            return toBytes(glm::vec3(1), coverage);
        });
    if (name == "arrow")
        return fill(128, [](float u, float v) {
            // Points up: a triangular head over a shaft.
            const float head = std::max(std::abs(u - 0.5f) * 2 - (v - 0.08f) / 0.5f * 0.9f, 0.08f - v);
            // The head's slopes would go on widening downwards, so below 0.58 a large distance
            // switches it off. The shaft starts at 0.56, and the overlap leaves no seam.
            const float inHead = v < 0.58f ? head : 1.0f;
            const float shaft = std::max(std::abs(u - 0.5f) - 0.14f, std::max(0.56f - v, v - 0.94f));
            const float d = std::min(inHead * 0.5f, shaft);
            return toBytes(glm::vec3(1), edgeCoverage(d, 1.0f / 128));
        });
    if (name == "gradient")
        return fill(64, [](float, float v) { return toBytes(glm::vec3(1), 1.0f - v); });
    if (name == "arrow_left" || name == "arrow_right")
        return controlPad(0.46f, 0.46f, [left = name == "arrow_left"](float u, float v) {
            // Mirroring the point rather than the triangle keeps the corners clockwise for both
            // arrows.
            const glm::vec2 p(left ? u : 1.0f - u, v);
            return triangleDistance(p, {0.26f, 0.5f}, {0.7f, 0.24f}, {0.7f, 0.76f});
        });
    if (name == "pedal_gas" || name == "pedal_brake")
        return controlPad(0.4f, 0.47f, [](float u, float v) {
            // Ribs across the pedal, as on a rubber pad.
            const float rib = std::abs(std::fmod(v * 6.0f, 1.0f) - 0.5f) / 6.0f - 0.035f;
            // Taking the larger distance keeps only the parts of the ribs that lie within the
            // rounded box.
            return std::max(rib, roundedBoxDistance(u, v, 0.3f, 0.38f, 0.05f));
        });
    if (name == "steering_wheel")
        return fill(128, [](float u, float v) {
            const float r = std::hypot(u - 0.5f, v - 0.5f);
            const float rim = std::abs(r - 0.43f) - 0.05f;
            const float hub = r - 0.11f;
            // The spokes reach radius 0.42, past the rim's inner edge at 0.38, so they join it
            // without a gap.
            const float spokeAcross = std::max(std::abs(v - 0.5f) - 0.035f, r - 0.42f);
            // The 0.5 - v term keeps this spoke in the lower half.
            const float spokeDown = std::max(std::max(std::abs(u - 0.5f) - 0.035f, 0.5f - v), r - 0.42f);
            const float d = std::min({rim, hub, spokeAcross, spokeDown});
            return toBytes(glm::vec3(1), edgeCoverage(d, 1.0f / 128));
        });
    // An unknown name gives an image whose empty() is true, which a caller can test for.
    return RgbaImage();
}

}  // namespace tv
