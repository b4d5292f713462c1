#pragma once
#include <optional>

#include <glm/vec2.hpp>

#include "platform/core/component.hpp"

namespace tv {

/// Keeps the mouse pointer out of the way in a driving scene: each frame it hides the pointer
/// while the car is driven from the keyboard or a gamepad, and gives it back the moment the mouse
/// moves or clicks (the on-screen pedals, the pause button and the result panels are mouse
/// targets too). Leaving the scene shows the pointer again.
class MouseLock : public Behaviour<MouseLock> {
  public:
    static constexpr const char* kTypeName = "MouseLock";
    static void describe(TypeBuilder<MouseLock>& t);

    void update() override;
    void onDisable() override;

    /// True while the pointer is hidden.
    bool pointerHidden() const { return hidden; }

  private:
    bool hidden = true;                  ///< nobody has used the mouse yet: it starts out of sight
    std::optional<glm::vec2> lastHover;  ///< where the mouse was last frame, screen pixels
};

}  // namespace tv
