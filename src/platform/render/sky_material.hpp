#pragma once
#include "platform/core/material.hpp"
#include "platform/render/draw_list.hpp"

namespace tv {

/// Skies are materials like any other, so scene content can hold a list of them and swap the
/// scene's sky. Properties read (each optional, the plain day sky filling in what is missing):
/// colours "_TopColor" (zenith), "_HorizonColor", "_GroundColor" (below the horizon),
/// "_CloudColor"; floats "_CloudCover" (0..1), "_SunSize" (0 hides the sun), "_Exposure"
/// (brightness, 0..4) and "_Rotation" (degrees about the vertical). The material's own colour
/// tints the whole sky.
Sky skyFromMaterial(const Material* material);

}  // namespace tv
