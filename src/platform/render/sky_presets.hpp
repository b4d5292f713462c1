#pragma once
#include <span>
#include <string_view>

#include "platform/core/material.hpp"
#include "platform/render/draw_list.hpp"

namespace tv {

/// Skies are materials like any other, so scene content can hold a list of them and swap the
/// scene's sky. The material's name picks a preset ("sky_day", "sky_evening", "sky_dusk",
/// "sky_night", "sky_overcast", "sky_dawn"); its colour tints the whole sky; its float
/// properties "_Rotation" (degrees about the vertical), "_CloudCover" (0..1) and "_Exposure"
/// (brightness, 0..4) adjust it.
std::span<const std::string_view> skyPresetNames();

/// A sky material of the named preset (an unknown name gives the day sky under that name).
MaterialPtr makeSkyMaterial(std::string_view preset);

/// The sky a material describes; a null material gives the day sky.
Sky skyFromMaterial(const Material* material);

}  // namespace tv
