#include "presentation/UI_SlideIn.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/surface/platform.hpp"

namespace tv {

void UI_SlideIn::describe(TypeBuilder<UI_SlideIn>& t) {
    t.field("slideType", &UI_SlideIn::slideType).names({"FromBottom", "FromTop", "FromLeft", "FromRight"});
    t.field("smooth", &UI_SlideIn::smooth);
    t.reading("targetX", &UI_SlideIn::targetX)
        .reading("targetY", &UI_SlideIn::targetY)
        .reading("currentX", &UI_SlideIn::currentX)
        .reading("currentY", &UI_SlideIn::currentY);
    t.op("OpenWindow", &UI_SlideIn::OpenWindow).op("CloseWindow", &UI_SlideIn::CloseWindow);
}

float UI_SlideIn::easing(float smooth) {
    // Not-a-number fails both comparisons of clamp's range: read it as 0, a panel that stays put.
    const float s = smooth == smooth ? std::clamp(smooth, 0.0f, 1.0f) : 0.0f;
    return 3 * s * s - 2 * s * s * s;
}

void UI_SlideIn::awake() {
    rect = gameObject().getComponent<RectTransform>();
    if (const RectTransform* r = rect.get())
        laidOut = r->anchoredPosition();
    currentPosition = targetPosition = laidOut;
}

void UI_SlideIn::onEnable() {
    OpenWindow();
}

glm::vec2 UI_SlideIn::screenSize() const {
    const UiSystem& ui = platform().ui;
    // Screen pixels at the reference resolution; at any other window size the panel's own units,
    // so that "off-screen" is off-screen however large the window is.
    const float scale = ui.canvasScale(gameObject()).value_or(1.0f);
    return ui.screenSize() / (scale > 0 ? scale : 1.0f);
}

void UI_SlideIn::OpenWindow() {
    RectTransform* r = rect.get();
    if (!r)
        return;
    // Opening aims at the laid-out place again, so a panel shown after CloseWindow stops where it
    // belongs instead of sliding on past it. The start is worked out from that place too, which is
    // where a panel that had come to rest stands anyway: one hidden mid-slide, or before it ever
    // moved, would otherwise start from a point mirrored about its edge, on the screen.
    targetPosition = laidOut;
    const glm::vec2 screen = screenSize();
    const glm::vec2 p = laidOut;
    switch (slideType) {
        case SlideType::FromBottom:
            currentPosition.y = -screen.y - p.y;
            break;
        case SlideType::FromTop:
            currentPosition.y = screen.y + p.y;
            break;
        case SlideType::FromLeft:
            currentPosition.x = -screen.x - p.x;
            break;
        case SlideType::FromRight:
            currentPosition.x = screen.x + p.x;
            break;
    }
    r->setAnchoredPosition(currentPosition);
}

void UI_SlideIn::CloseWindow() {
    targetPosition.y = 1.25f * screenSize().y;
}

void UI_SlideIn::restAtLayout() {
    currentPosition = targetPosition = laidOut;
    if (RectTransform* r = rect.get())
        r->setAnchoredPosition(laidOut);
}

void UI_SlideIn::update() {
    RectTransform* r = rect.get();
    if (!r)
        return;
    const float f = easing(smooth);
    if (vertical())
        currentPosition.y = targetPosition.y * f + currentPosition.y * (1 - f);
    else
        currentPosition.x = targetPosition.x * f + currentPosition.x * (1 - f);
    r->setAnchoredPosition(currentPosition);
}

}  // namespace tv
