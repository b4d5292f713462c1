#pragma once
#include <cmath>
#include <cstdio>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/field_traits.hpp"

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

/// A colour field (a palette of paints) travels as text: four numbers, red green blue alpha,
/// separated by blanks or commas ("1 0.5 0 1"). Writing takes exactly four finite numbers.
template <>
struct FieldTraits<Color> {
    static constexpr bool kSupported = true;
    static constexpr bool kList = false;
    static constexpr ValueKind kKind = ValueKind::String;
    static Value read(const Color& c, std::size_t) {
        char text[96];
        std::snprintf(text, sizeof text, "%g %g %g %g", c.r, c.g, c.b, c.a);
        return Value(std::string(text));
    }
    static bool write(Color& c, std::size_t, const Value& v) {
        const std::string* text = std::get_if<std::string>(&v);
        if (!text)
            return false;
        Color parsed;
        int used = 0;
        std::string spaced = *text;
        for (char& ch : spaced)
            if (ch == ',')
                ch = ' ';
        if (std::sscanf(spaced.c_str(), " %f %f %f %f %n", &parsed.r, &parsed.g, &parsed.b, &parsed.a,
                        &used) != 4 ||
            used != static_cast<int>(spaced.size()))
            return false;
        for (int i = 0; i < 4; ++i)
            if (!std::isfinite(parsed[i]))
                return false;
        c = parsed;
        return true;
    }
};

}  // namespace tv
