/*
 * Holds two tables keyed by sky name, one with the colours of the sky itself and one with the
 * light it casts on the scene. makeSkyMaterial copies a row of the first into material properties,
 * and skyLightOf returns a row of the second. Both searches fall back to the first row for an
 * unknown name, so the day sky must stay first in both tables, and a sky added to one table needs
 * a row in the other.
 */
#include "content/sky_presets.hpp"

#include <algorithm>
#include <array>
#include <memory>

#include <glm/vec3.hpp>

namespace tv {

namespace {

struct Preset {
    std::string_view name;
    glm::vec3 top, horizon, ground, cloud;
    float cloudCover;
    float sunSize;
};

// Pairs a sky's name with its SkyLight; the rows below fill that struct by position, so their
// numbers depend on the order of its fields.
struct Light {
    std::string_view name;
    SkyLight light;
};

// The light under each sky, tuned by eye against it: low warm sun at the ends of the day, a
// moonlit blue at night, flat grey under cloud.
const std::array<Light, 6> kLights = {{
    {"sky_day",
     {{1.0f, 0.96f, 0.88f}, 1.0f, 42, {0.42f, 0.45f, 0.50f}, {0.72f, 0.80f, 0.88f}, 150, 900, false}},
    {"sky_evening",
     {{1.0f, 0.72f, 0.48f}, 0.95f, 14, {0.40f, 0.34f, 0.38f}, {0.90f, 0.64f, 0.46f}, 140, 850, false}},
    {"sky_dusk",
     {{0.86f, 0.55f, 0.58f}, 0.55f, 6, {0.26f, 0.24f, 0.34f}, {0.56f, 0.36f, 0.42f}, 120, 700, false}},
    {"sky_night",
     {{0.55f, 0.62f, 0.85f}, 0.28f, 35, {0.13f, 0.15f, 0.24f}, {0.07f, 0.09f, 0.16f}, 80, 520, true}},
    {"sky_overcast",
     {{0.85f, 0.87f, 0.9f}, 0.55f, 50, {0.50f, 0.52f, 0.55f}, {0.70f, 0.72f, 0.75f}, 90, 600, false}},
    {"sky_dawn",
     {{1.0f, 0.82f, 0.66f}, 0.9f, 12, {0.42f, 0.40f, 0.45f}, {0.92f, 0.80f, 0.70f}, 150, 900, false}},
}};

constexpr std::array<Preset, 6> kPresets = {{
    {"sky_day", {0.22f, 0.46f, 0.85f}, {0.70f, 0.82f, 0.95f}, {0.36f, 0.38f, 0.40f}, {1, 1, 1}, 0.45f, 1},
    {"sky_evening",
     {0.25f, 0.30f, 0.62f},
     {0.98f, 0.66f, 0.42f},
     {0.30f, 0.26f, 0.26f},
     {1.0f, 0.80f, 0.70f},
     0.40f,
     1.4f},
    {"sky_dusk",
     {0.12f, 0.12f, 0.35f},
     {0.75f, 0.42f, 0.45f},
     {0.18f, 0.16f, 0.20f},
     {0.85f, 0.62f, 0.70f},
     0.35f,
     1.2f},
    {"sky_night",
     {0.02f, 0.03f, 0.09f},
     {0.10f, 0.13f, 0.24f},
     {0.05f, 0.05f, 0.07f},
     {0.30f, 0.32f, 0.40f},
     0.30f,
     0.6f},
    {"sky_overcast",
     {0.52f, 0.56f, 0.62f},
     {0.78f, 0.80f, 0.83f},
     {0.38f, 0.39f, 0.40f},
     {0.88f, 0.89f, 0.91f},
     0.92f,
     0},
    {"sky_dawn",
     {0.35f, 0.50f, 0.80f},
     {0.98f, 0.82f, 0.68f},
     {0.34f, 0.32f, 0.34f},
     {1.0f, 0.92f, 0.85f},
     0.30f,
     1.2f},
}};

// The entries are written out by hand while the size follows kPresets, so a seventh preset left
// out here would show up as an empty name.
constexpr std::array<std::string_view, kPresets.size()> kNames = {
    kPresets[0].name, kPresets[1].name, kPresets[2].name,
    kPresets[3].name, kPresets[4].name, kPresets[5].name,
};

// The reference points into the constant table and stays valid for the whole run.
const Preset& presetNamed(std::string_view name) {
    for (const Preset& p : kPresets)
        if (p.name == name)
            return p;
    return kPresets[0];
}

}  // namespace

SkyLight skyLightOf(std::string_view preset) {
    for (const Light& l : kLights)
        if (l.name == preset)
            return l.light;
    return kLights[0].light;
}

// The span views a constant table, so callers may keep it.
std::span<const std::string_view> skyPresetNames() {
    return kNames;
}

MaterialPtr makeSkyMaterial(std::string_view preset) {
    const Preset& p = presetNamed(preset);
    // Takes the name as asked for, even when the colours come from the day sky.
    auto material = std::make_shared<Material>(std::string(preset));
    material->setColor("_TopColor", glm::vec4(p.top, 1));
    material->setColor("_HorizonColor", glm::vec4(p.horizon, 1));
    material->setColor("_GroundColor", glm::vec4(p.ground, 1));
    material->setColor("_CloudColor", glm::vec4(p.cloud, 1));
    material->setFloat("_CloudCover", p.cloudCover);
    material->setFloat("_SunSize", p.sunSize);
    material->setFloat("_Rotation", 0);
    return material;
}

}  // namespace tv
