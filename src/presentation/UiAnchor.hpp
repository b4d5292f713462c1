#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/component.hpp"

namespace tv {

class GameObject;

/// One rectangle the layout aid re-anchored: its path and its anchors before and after.
struct AnchorChange {
    std::string path;     ///< "Canvas/Panel/Button"
    glm::vec2 oldMin{0};  ///< lower-left anchor before, fractions of the parent
    glm::vec2 oldMax{0};  ///< upper-right anchor before
    glm::vec2 newMin{0};  ///< lower-left anchor after
    glm::vec2 newMax{0};  ///< upper-right anchor after
};

/// A layout aid for whoever builds the screens, never part of play: it turns the pixel offsets
/// of its object and of every rectangle below it into anchors, so a screen laid out at one size
/// stretches with the window instead. The rectangles stay exactly where they are at the current
/// window size; their offsets become (0, 0). Objects not inside a parent rectangle are skipped.
/// The game never runs it: `torvanta --ui-anchor SCENE` does, and prints the changes.
class UiAnchor : public Behaviour<UiAnchor> {
  public:
    static constexpr const char* kTypeName = "UiAnchor";
    static void describe(TypeBuilder<UiAnchor>& t);

    /// Re-anchors the object and its subtree; the changes are kept in changes().
    void AnchorAll();

    /// What the last AnchorAll changed, in hierarchy order.
    const std::vector<AnchorChange>& changes() const { return changes_; }
    /// How many rectangles the last AnchorAll changed.
    int changedCount() const { return static_cast<int>(changes_.size()); }

  private:
    void anchor(GameObject& object);
    std::vector<AnchorChange> changes_;
};

}  // namespace tv
