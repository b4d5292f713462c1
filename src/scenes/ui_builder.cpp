/*
 * Builds interface objects in code, each call creating one element and returning it so that the
 * caller can adjust it further. Labels and buttons start from a placed box, while panels fill
 * their parent. Elements are made as children of the object passed in, so a canvas or other parent
 * has to exist first.
 */
#include "scenes/ui_builder.hpp"

#include "platform/core/layers.hpp"
#include "platform/core/scene.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace tv::ui {

GameObject& canvas(Scene& scene, const std::string& name, int sortOrder) {
    GameObject& object = scene.createObject(name);
    object.setLayer(layers::UI);
    object.addComponent<Canvas>().setSortOrder(sortOrder);
    return object;
}

GameObject& panel(Scene& scene, GameObject& parent, const std::string& name, const Color& color,
                  float inset) {
    GameObject& object = scene.createObject(name, &parent);
    // The same inset goes to both corners, which gives an equal margin on all four sides.
    object.addComponent<RectTransform>().stretch(glm::vec2(inset), glm::vec2(inset));
    object.addComponent<Image>().setColor(color);
    return object;
}

GameObject& box(Scene& scene, GameObject& parent, const std::string& name, glm::vec2 anchor,
                glm::vec2 position, glm::vec2 size) {
    GameObject& object = scene.createObject(name, &parent);
    object.addComponent<RectTransform>().place(anchor, position, size);
    return object;
}

Text& label(Scene& scene, GameObject& parent, const std::string& name, const std::string& text,
            glm::vec2 anchor, glm::vec2 position, glm::vec2 size, float fontSize, const Color& color) {
    GameObject& object = box(scene, parent, name, anchor, position, size);
    Text& t = object.addComponent<Text>();
    t.setText(text);
    t.setFontSize(fontSize);
    t.setColor(color);
    return t;
}

Button& button(Scene& scene, GameObject& parent, const std::string& name, const std::string& caption,
               glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const Color& color) {
    GameObject& object = box(scene, parent, name, anchor, position, size);
    // The image is created before the button because the button is given its address as the target
    // graphic.
    Image& image = object.addComponent<Image>();
    image.setColor(color);
    Button& b = object.addComponent<Button>();
    b.setTargetImage(&image);
    // An empty caption leaves out the text child altogether, which suits a button showing only its
    // image.
    if (!caption.empty()) {
        GameObject& text = scene.createObject("Text", &object);
        text.addComponent<RectTransform>().stretch();
        Text& t = text.addComponent<Text>();
        t.setText(caption);
        // Scales with the button's height: one 60 high gets a 27 pixel caption.
        t.setFontSize(size.y * 0.45f);
    }
    return b;
}

}  // namespace tv::ui
