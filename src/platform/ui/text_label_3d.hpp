#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.hpp"
#include "platform/ui/color.hpp"

namespace tv {

/// A text label standing in the 3D scene at its object's world position (a car's floating rank),
/// drawn facing the camera. Hidden with its object or by switching the component off.
class TextLabel3D final : public Behaviour<TextLabel3D> {
  public:
    static constexpr const char* kTypeName = "TextLabel3D";
    static void describe(TypeBuilder<TextLabel3D>& t);

    /// The text shown, UTF-8.
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    /// Colour of the glyphs. Default white.
    const Color& color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }
    /// Height of a line, scene units (> 0). Default 0.5.
    float size() const { return size_; }
    void setSize(float size);
    /// Where the label stands: its object's world position, scene units.
    glm::vec3 worldPosition() const;

  private:
    std::string text_;
    Color color_ = colors::kWhite;
    float size_ = 0.5f;
};

}  // namespace tv
