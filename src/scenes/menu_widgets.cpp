/*
 * Assembles the menu's recurring widgets from plain boxes, images and labels. Most rest on two of
 * the helpers: card gives the rounded background for buttons, overlays and dialogs, and icon gives
 * the pictures for coins, padlocks and round buttons. Pictures let presses through to what they
 * sit on, while the lock overlay catches them on purpose. No actions are bound here; callers get
 * the new object or component back and wire it themselves.
 */
#include "scenes/menu_widgets.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "scenes/scene_motion.hpp"
#include "scenes/ui_builder.hpp"

namespace tv::menu {

// The image's press handling is left as it is; a caller using a card as mere decoration switches
// it off, as highlight and buildTip do.
GameObject& card(Scene& scene, GameObject& parent, const std::string& name, glm::vec2 anchor,
                 glm::vec2 position, glm::vec2 size, const Color& color) {
    GameObject& object = ui::box(scene, parent, name, anchor, position, size);
    Image& image = object.addComponent<Image>();
    image.setColor(color);
    image.setSprite("rounded");
    return object;
}

// align is cast to TextAlignment unchecked, so it must be the number of one of its values.
Text& text(Scene& scene, GameObject& parent, const std::string& name, const std::string& words,
           glm::vec2 anchor, glm::vec2 position, glm::vec2 size, float fontSize, const Color& color,
           int align) {
    Text& t = ui::label(scene, parent, name, words, anchor, position, size, fontSize, color);
    t.setAlignment(static_cast<TextAlignment>(align));
    return t;
}

Button& button(Scene& scene, GameObject& parent, const std::string& name, const std::string& caption,
               glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const Color& color,
               const std::string& detail, const Color& captionColor) {
    GameObject& object = card(scene, parent, name, anchor, position, size, color);
    Button& b = object.addComponent<Button>();
    b.setTargetImage(object.getComponent<Image>());
    // Text scales with the button's height and stops at 44. With a detail line an 84 high button
    // gets 84 * 0.34 = 28.56; without one, a 58 high button gets 58 * 0.42 = 24.36.
    const float captionSize = std::min(size.y * (detail.empty() ? 0.42f : 0.34f), 44.0f);
    if (detail.empty()) {
        text(scene, object, "Text", caption, {0.5f, 0.5f}, {0, 0}, size, captionSize, captionColor);
    } else {
        text(scene, object, "Text", caption, {0.5f, 0.5f}, {0, size.y * 0.14f}, {size.x, size.y * 0.5f},
             captionSize, captionColor);
        // A copy, so that only the detail line is dimmed and the caption keeps its full colour.
        Color faint = captionColor;
        faint.a = 0.78f;
        text(scene, object, "Detail", detail, {0.5f, 0.5f}, {0, -size.y * 0.22f},
             {size.x - 20, size.y * 0.3f}, captionSize * 0.52f, faint);
    }
    return b;
}

Image& icon(Scene& scene, GameObject& parent, const std::string& name, const std::string& texture,
            glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const Color& color, float degrees) {
    GameObject& object = ui::box(scene, parent, name, anchor, position, size);
    Image& image = object.addComponent<Image>();
    image.setSprite(texture);
    image.setColor(color);
    image.setRaycastTarget(false);  // pictures never stop a press meant for the button they sit on
    if (degrees != 0)
        object.transform().setLocalEulerAngles({0, 0, degrees});
    return image;
}

Button& roundButton(Scene& scene, GameObject& parent, const std::string& name, const std::string& texture,
                    const std::string& caption, glm::vec2 anchor, glm::vec2 position, float diameter,
                    const Color& color) {
    // The box is square, which makes the pill sprite come out round.
    GameObject& object = ui::box(scene, parent, name, anchor, position, {diameter, diameter});
    Image& face = object.addComponent<Image>();
    face.setSprite("pill");
    face.setColor(color);
    Button& b = object.addComponent<Button>();
    b.setTargetImage(&face);
    // An empty texture or caption adds no child. Both would sit at the centre, so callers normally
    // give just one.
    if (!texture.empty())
        icon(scene, object, "Icon", texture, {0.5f, 0.5f}, {0, 0}, glm::vec2(diameter * 0.62f));
    if (!caption.empty())
        text(scene, object, "Text", caption, {0.5f, 0.5f}, {0, 0}, {diameter, diameter}, diameter * 0.3f);
    return b;
}

// The disc and the smaller rim are two separate children of the parent, with no object around
// them; the rim is made second so that it lies on the disc.
void coin(Scene& scene, GameObject& parent, glm::vec2 anchor, glm::vec2 position, float diameter) {
    icon(scene, parent, "Coin", "circle", anchor, position, glm::vec2(diameter), kGold);
    icon(scene, parent, "CoinRim", "ring", anchor, position, glm::vec2(diameter * 0.78f),
         {0.78f, 0.52f, 0.05f, 1});
}

void padlock(Scene& scene, GameObject& parent, glm::vec2 anchor, glm::vec2 position, float height,
             const Color& color) {
    // All parts follow from the height. At 50 the body is 40 wide and spans -22 to 6, and the ring
    // spans -5.6 to 25.6, so the ring's lower part merges into the body and only its arch shows as
    // the shackle.
    const float w = height * 0.8f;
    icon(scene, parent, "Shackle", "ring", anchor, position + glm::vec2(0, height * 0.2f),
         glm::vec2(w * 0.78f), color);
    GameObject& body = ui::box(scene, parent, "LockBody", anchor, position - glm::vec2(0, height * 0.16f),
                               {w, height * 0.56f});
    Image& image = body.addComponent<Image>();
    image.setSprite("rounded");
    image.setColor(color);
    image.setRaycastTarget(false);
}

GameObject& lockOverlay(Scene& scene, GameObject& parent, const std::string& name, glm::vec2 anchor,
                        glm::vec2 position, glm::vec2 size, const std::string& words) {
    // An image without a button: it catches the press, and no button above it takes it, so what
    // lies under it can neither be pressed nor take the focus.
    GameObject& object = card(scene, parent, name, anchor, position, size, kLockShade);
    // Words need room, so the lock is then smaller and moves up: on an overlay 100 high it is 34
    // and sits 14 above the centre, against 42 in the middle without words. It stops growing at
    // 52.
    const float lock = std::min(size.y * (words.empty() ? 0.42f : 0.34f), 52.0f);
    padlock(scene, object, {0.5f, 0.5f}, {0, words.empty() ? 0 : size.y * 0.14f}, lock);
    if (!words.empty())
        text(scene, object, "Text", words, {0.5f, 0.5f}, {0, -size.y * 0.26f}, {size.x - 24, size.y * 0.36f},
             std::min(size.y * 0.13f, 20.0f), kMuted);
    return object;
}

// Returns the shade, which is the object to show or hide, and hands back the card through cardOut
// for the contents. The dialog isn't hidden here; that is left to the caller.
GameObject& dialog(Scene& scene, GameObject& parent, const std::string& name, glm::vec2 size,
                   GameObject*& cardOut) {
    GameObject& shade = ui::panel(scene, parent, name, {0.02f, 0.03f, 0.05f, 0.72f});
    cardOut = &card(scene, shade, "Card", {0.5f, 0.5f}, {0, 0}, size, kCard);
    // The shade falls at once; the card rises into it.
    slideIn(*cardOut, SlideType::FromBottom, slide::kQuick);
    return shade;
}

}  // namespace tv::menu
