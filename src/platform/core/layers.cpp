/*
 * Maps layer numbers to names and back through one table built at compile time.
 */
#include "platform/core/layers.hpp"

#include <array>

namespace tv {
namespace {
constexpr std::array<std::string_view, layers::Count> kNames = [] {
    std::array<std::string_view, layers::Count> names{};
    names[layers::Default] = "Default";
    names[1] = "TransparentFX";
    names[layers::IgnoreRaycast] = "Ignore Raycast";
    names[4] = "Water";
    names[layers::UI] = "UI";
    names[layers::Ground] = "Ground";
    names[layers::RaceOpponents] = "RaceOpponents";
    names[layers::RacePlayer] = "RacePlayer";
    names[layers::RaceTraffic] = "RaceTraffic";
    names[layers::Traffic] = "Traffic";
    return names;
}();
}  // namespace

int layerFromName(std::string_view name) {
    // Unnamed layers hold empty strings; skipping them makes an empty name give -1 instead of the
    // first unnamed layer.
    for (int i = 0; i < layers::Count; ++i)
        if (!kNames[i].empty() && kNames[i] == name)
            return i;
    return -1;
}

std::string_view layerName(int layer) {
    // The range check precedes the indexing, so a -1 from layerFromName yields an empty name.
    return layer >= 0 && layer < layers::Count ? kNames[layer] : std::string_view{};
}

}  // namespace tv
