#pragma once
#include <span>
#include <string_view>

#include "platform/render/rgba_image.hpp"

namespace tv {

/// How a texture is sampled.
struct TextureOptions {
    bool repeat = true;   ///< wrap outside 0..1 (ground, road); off clamps (UI images)
    bool mipmaps = true;  ///< smooth at a distance; off for UI images drawn near their size
};

/// A texture every render device makes at start-up, by the name materials use.
struct BuiltInTexture {
    std::string_view name;
    TextureOptions options;
};

/// The built-in textures: surfaces ("checker", "asphalt", "grass", "concrete", "stripes",
/// "noise", "water") and interface shapes ("circle", "ring", "arrow", "gradient", "white").
std::span<const BuiltInTexture> builtInTextures();
/// Pixels of a built-in texture; an empty image for an unknown name. Same name, same pixels.
RgbaImage buildTexture(std::string_view name);

}  // namespace tv
