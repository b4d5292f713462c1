#pragma once
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_system.hpp"

namespace tv::test {

/// An engine with the UI and input subsystems and helpers that build small canvas trees in the
/// current scene.
struct UiWorld {
    UiWorld() {
        input = &engine.addSubsystem(std::make_unique<Input>());
        ui = &engine.addSubsystem(std::make_unique<UiSystem>(engine));
    }

    GameObject& makeCanvas(const std::string& name, int sortOrder = 0, GameObject* parent = nullptr) {
        GameObject& object = engine.scene().createObject(name, parent);
        object.addComponent<Canvas>().setSortOrder(sortOrder);
        return object;
    }

    /// A fixed-size rectangle at `position` from the parent's centre, reference pixels.
    GameObject& makeRect(GameObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size) {
        GameObject& object = engine.scene().createObject(name, &parent);
        object.addComponent<RectTransform>().place(glm::vec2(0.5f), position, size);
        return object;
    }

    GameObject& makePanel(GameObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size) {
        GameObject& object = makeRect(parent, name, position, size);
        object.addComponent<Image>();
        return object;
    }

    /// A button with an image that counts its clicks in `clicks[name]`.
    Button& makeButton(GameObject& parent, const std::string& name, glm::vec2 position,
                       glm::vec2 size = {200, 100}) {
        GameObject& object = makePanel(parent, name, position, size);
        Button& button = object.addComponent<Button>();
        button.addListener([this, name] { clicked.push_back(name); });
        return button;
    }

    /// The screen point at the centre of an object.
    glm::vec2 centreOf(const GameObject& object) const { return ui->screenRect(object)->center(); }

    /// Name of the button a tap clicks, or "" for none.
    static std::string nameOf(const Button* button) { return button ? button->gameObject().name() : ""; }

    void frame() { engine.runFrame(1.0f / 60); }

    Engine engine;
    Input* input = nullptr;
    UiSystem* ui = nullptr;
    std::vector<std::string> clicked;
};

class UiFixture : public ::testing::Test, public UiWorld {};

inline void expectRect(const ScreenRect& actual, glm::vec2 min, glm::vec2 max, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.min.x, min.x, tolerance);
    EXPECT_NEAR(actual.min.y, min.y, tolerance);
    EXPECT_NEAR(actual.max.x, max.x, tolerance);
    EXPECT_NEAR(actual.max.y, max.y, tolerance);
}

}  // namespace tv::test
