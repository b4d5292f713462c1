#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/ui/color.hpp"

namespace tv {

class Button;
class Canvas;
class GameObject;
class Image;
class Scene;
class Text;

/// Shorthand for building interface content in scene builders. Positions and sizes are in
/// reference pixels of the canvas (1280 x 720); anchors are fractions of the parent.
namespace ui {

/// A top-level screen canvas named `name`.
GameObject& canvas(Scene& scene, const std::string& name, int sortOrder = 0);
/// A coloured panel stretched over its parent with `inset` pixels of margin.
GameObject& panel(Scene& scene, GameObject& parent, const std::string& name, const Color& color,
                  float inset = 0);
/// A box placed at `anchor` of the parent, offset by `position`, of `size`.
GameObject& box(Scene& scene, GameObject& parent, const std::string& name, glm::vec2 anchor,
                glm::vec2 position, glm::vec2 size);
/// A text element in a box.
Text& label(Scene& scene, GameObject& parent, const std::string& name, const std::string& text,
            glm::vec2 anchor, glm::vec2 position, glm::vec2 size, float fontSize = 28,
            const Color& color = colors::kWhite);
/// A button: an image with a text on it.
Button& button(Scene& scene, GameObject& parent, const std::string& name, const std::string& caption,
               glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
               const Color& color = {0.15f, 0.45f, 0.85f, 1});

}  // namespace ui
}  // namespace tv
