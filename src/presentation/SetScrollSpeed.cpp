#include "presentation/SetScrollSpeed.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/material.hpp"
#include "platform/core/time.hpp"

namespace tv {

namespace {
constexpr const char* kClockProperty = "_EnvTimer";
}

void SetScrollSpeed::describe(TypeBuilder<SetScrollSpeed>& t) {
    t.field("flipDirection", &SetScrollSpeed::flipDirection).field("speed", &SetScrollSpeed::speed);
    t.reading("timer", &SetScrollSpeed::clock);
    t.op("Main", &SetScrollSpeed::Main);
}

void SetScrollSpeed::start() {
    surface = gameObject().getComponent<MeshRenderer>();
}

void SetScrollSpeed::update() {
    const float step = time().deltaTime * speed;
    timer += flipDirection ? -step : step;
    // The renderer's own copy: the clock must not run every road piece that shares the material.
    if (MeshRenderer* renderer = surface.get())
        renderer->material().setFloat(kClockProperty, timer);
}

}  // namespace tv
