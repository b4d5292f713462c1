#pragma once
#include <glm/glm.hpp>

namespace tv {

/// A colour as four floats, red, green, blue and alpha, each 0..1 (not premultiplied).
using Color = glm::vec4;

/// Colours the game names in code.
namespace colors {
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kRed{1, 0, 0, 1};
inline constexpr Color kGreen{0, 1, 0, 1};
inline constexpr Color kYellow{1, 0.92f, 0.016f, 1};
inline constexpr Color kClear{0, 0, 0, 0};
}  // namespace colors

}  // namespace tv
