#pragma once
#include <span>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/core/material.hpp"

namespace tv {

/// The game's skies: "sky_day", "sky_evening", "sky_dusk", "sky_night", "sky_overcast", "sky_dawn".
std::span<const std::string_view> skyPresetNames();

/// The light under a sky: the sun's colour, strength and height, the ambient light and the haze.
struct SkyLight {
    glm::vec3 sunColor{1.0f, 0.96f, 0.88f};   ///< RGB 0..1
    float sunIntensity = 1;                   ///< 0..4
    float sunPitch = 42;                      ///< degrees the sun stands above the horizon
    glm::vec3 ambient{0.42f, 0.45f, 0.50f};   ///< RGB added to every lit surface
    glm::vec3 fogColor{0.72f, 0.80f, 0.88f};  ///< the haze far away melts into, RGB 0..1
    float fogStart = 150;                     ///< scene units
    float fogEnd = 900;                       ///< scene units
    bool night = false;                       ///< lamps and lit windows carry the scene
};

/// The light of the named sky preset (the day's for an unknown name).
SkyLight skyLightOf(std::string_view preset);

/// A sky material of the named preset (an unknown name gives the day sky under that name). Its
/// colour tints the whole sky; "_Rotation", "_CloudCover" and "_Exposure" may be changed freely.
MaterialPtr makeSkyMaterial(std::string_view preset);

}  // namespace tv
