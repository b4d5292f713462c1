#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/field_traits.hpp"

namespace tv {

/// Surface description shared by renderers: data only, the backend decides how to draw it.
class Material {
  public:
    explicit Material(std::string name = {}) : name(std::move(name)) {}

    std::string name;
    glm::vec4 color{1, 1, 1, 1};    ///< RGBA, 0..1
    glm::vec2 textureOffset{0, 0};  ///< in texture widths
    std::string texture;            ///< name of a texture made by the renderer; empty for none

    /// Named float properties such as "_Rotation" (sky, degrees) or "_EnvTimer" (shader clock).
    void setFloat(std::string_view property, float value);
    float getFloat(std::string_view property, float fallback = 0) const;
    bool hasFloat(std::string_view property) const;

    /// Named colour properties, RGBA 0..1, such as a sky's "_HorizonColor".
    void setColor(std::string_view property, const glm::vec4& value);
    glm::vec4 getColor(std::string_view property, const glm::vec4& fallback) const;

  private:
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, glm::vec4>> colors_;
};

using MaterialPtr = std::shared_ptr<Material>;

/// A material field (a level's skies) shows the material's name, "" for none.
struct MaterialNameOf {
    std::string operator()(const MaterialPtr& material) const { return material ? material->name : ""; }
};
template <>
struct FieldTraits<MaterialPtr> : NamedAssetTraits<MaterialPtr, MaterialNameOf> {};

}  // namespace tv
