#pragma once
// Small helpers for the objects a level finds or is given: every one of them may be missing, and
// a missing one is skipped.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/handle.hpp"

namespace tv {

class Button;
class GameObject;
class Scene;
class Text;

/// Shows or hides the object when the reference is set.
void setShown(const Ref<GameObject>& object, bool shown);
/// True when the reference is set and the object shows in the scene (it and its parents are on).
bool isShown(const Ref<GameObject>& object);
/// Puts `text` on the text element when the reference is set.
void showText(const Ref<Text>& element, const std::string& text);
/// The text element of the first active object tagged `tag`, or nullptr.
Text* textWithTag(Scene& scene, std::string_view tag);
/// Adds a click handler to the button on `object`; nothing when either is missing.
void addClickHandler(const Ref<GameObject>& object, std::function<void()> handler);

}  // namespace tv
