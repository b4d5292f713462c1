/*
 * Registers a light with its engine's scene renderer while it is enabled and takes it out again
 * when disabled or destroyed, skipping each step when the engine has no renderer.
 */
#include "platform/render/light.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/scene_renderer.hpp"

namespace tv {

void Light::describe(TypeBuilder<Light>& t) {
    t.field("intensity", &Light::intensity);
}

glm::vec3 Light::direction() const {
    return transform().forward();
}

void Light::onEnable() {
    if (SceneRenderer* renderer = SceneRenderer::of(engine()))
        renderer->add(*this);
}

void Light::onDisable() {
    if (SceneRenderer* renderer = SceneRenderer::of(engine()))
        renderer->remove(*this);
}

Light::~Light() {
    // The index starts at -1, so a light that was never listed skips the lookup.
    if (listIndex_ >= 0)
        if (SceneRenderer* renderer = SceneRenderer::of(engine()))
            renderer->remove(*this);
}

}  // namespace tv
