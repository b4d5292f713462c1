/*
 * Stores named float and colour properties in vectors searched from the front. Setters overwrite a
 * matching entry or append a new one, so a name occurs at most once per vector, though a float and
 * a colour may share it.
 */
#include "platform/core/material.hpp"

namespace tv {

void Material::setFloat(std::string_view property, float value) {
    for (auto& [name, stored] : floats_) {
        if (name == property) {
            stored = value;
            return;
        }
    }
    floats_.emplace_back(std::string(property), value);
}

float Material::getFloat(std::string_view property, float fallback) const {
    for (const auto& [name, stored] : floats_)
        if (name == property)
            return stored;
    return fallback;
}

// Tells a stored value from a fallback: getFloat gives 0 both for a stored 0 and for a missing
// property.
bool Material::hasFloat(std::string_view property) const {
    for (const auto& entry : floats_)
        if (entry.first == property)
            return true;
    return false;
}

void Material::setColor(std::string_view property, const glm::vec4& value) {
    for (auto& [name, stored] : colors_) {
        if (name == property) {
            stored = value;
            return;
        }
    }
    colors_.emplace_back(std::string(property), value);
}

glm::vec4 Material::getColor(std::string_view property, const glm::vec4& fallback) const {
    for (const auto& [name, stored] : colors_)
        if (name == property)
            return stored;
    return fallback;
}

}  // namespace tv
