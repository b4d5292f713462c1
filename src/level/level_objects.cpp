/*
 * Null-tolerant helpers around object references: each resolves its reference or lookup first and
 * does nothing, or returns false or null, when that fails.
 */
#include "level/level_objects.hpp"

#include <utility>

#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"

namespace tv {

void setShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get())
        o->setActive(shown);
}

bool isShown(const Ref<GameObject>& object) {
    const GameObject* o = object.get();
    // Stricter than the switch setShown sets: an object switched on under a hidden parent, or one
    // already queued for destruction, counts as not shown.
    return o && o->activeInHierarchy() && !o->destroyPending();
}

void showText(const Ref<Text>& element, const std::string& text) {
    if (Text* t = element.get())
        t->setText(text);
}

Text* textWithTag(Scene& scene, std::string_view tag) {
    GameObject* tagged = scene.findWithTag(tag);
    return tagged ? tagged->getComponent<Text>() : nullptr;
}

void addClickHandler(const Ref<GameObject>& object, std::function<void()> handler) {
    if (GameObject* o = object.get())
        if (Button* button = o->getComponent<Button>())
            button->addListener(std::move(handler));
}

}  // namespace tv
