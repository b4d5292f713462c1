/*
 * Walks a subtree from the top down and folds each rectangle's pixel offsets into its anchors.
 * AnchorAll empties the record and starts the walk; anchor treats one object, records the change
 * and then calls itself on the children.
 */
#include "presentation/UiAnchor.hpp"

#include "platform/core/game_object.hpp"
#include "platform/surface/platform.hpp"
#include "platform/ui/rect_transform.hpp"

namespace tv {

void UiAnchor::describe(TypeBuilder<UiAnchor>& t) {
    t.reading("changed", &UiAnchor::changedCount);
    t.op("AnchorAll", &UiAnchor::AnchorAll);
}

void UiAnchor::AnchorAll() {
    changes_.clear();
    anchor(gameObject());
}

void UiAnchor::anchor(GameObject& object) {
    const UiSystem& ui = platform().ui;
    RectTransform* rect = object.getComponent<RectTransform>();
    const GameObject* parent = object.parent();
    if (rect && parent) {
        // Offsets are in the canvas's reference pixels, so the parent is measured in them too.
        const std::optional<ScreenRect> parentRect = ui.screenRect(*parent);
        const std::optional<float> scale = ui.canvasScale(*parent);
        if (parentRect && scale && *scale > 0) {
            const glm::vec2 size = parentRect->size() / *scale;
            // A parent with no width or height would make the divisions below meaningless.
            if (size.x > 0 && size.y > 0) {
                AnchorChange change{object.path(), rect->anchorMin(), rect->anchorMax()};
                // An offset of 50 in a parent 200 wide moves the anchor by 0.25.
                change.newMin = change.oldMin + rect->offsetMin() / size;
                change.newMax = change.oldMax + rect->offsetMax() / size;
                rect->setAnchors(change.newMin, change.newMax);
                // The offsets now live in the anchors; left in place they would count twice.
                rect->setOffsetMin(glm::vec2(0)).setOffsetMax(glm::vec2(0));
                changes_.push_back(std::move(change));
            }
        }
    }
    // Children are visited even when this object was skipped.
    for (GameObject* child : object.children())
        anchor(*child);
}

}  // namespace tv
