#pragma once
#include <span>
#include <string_view>

#include "platform/core/material.hpp"

namespace tv {

/// The game's skies: "sky_day", "sky_evening", "sky_dusk", "sky_night", "sky_overcast", "sky_dawn".
std::span<const std::string_view> skyPresetNames();

/// A sky material of the named preset (an unknown name gives the day sky under that name). Its
/// colour tints the whole sky; "_Rotation", "_CloudCover" and "_Exposure" may be changed freely.
MaterialPtr makeSkyMaterial(std::string_view preset);

}  // namespace tv
