/*
 * Lists a camera component with the scene renderer while it is enabled, and turns its transform
 * and lens settings into a plain CameraView. Enabling adds it and disabling removes it, each
 * skipped when the engine yields no renderer.
 */
#include "platform/render/camera.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/scene_renderer.hpp"

namespace tv {

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth)
        .field("drawSky", &Camera::drawSky);
}

CameraView Camera::view() const {
    CameraView v;
    v.position = transform().position();
    v.rotation = transform().rotation();
    v.fovDegrees = fieldOfView;
    v.nearPlane = nearClipPlane;
    v.farPlane = farClipPlane;
    return v;
}

void Camera::onEnable() {
    if (SceneRenderer* renderer = SceneRenderer::of(engine()))
        renderer->add(*this);
}

void Camera::onDisable() {
    if (SceneRenderer* renderer = SceneRenderer::of(engine()))
        renderer->remove(*this);
}

Camera::~Camera() {
    // A negative index means no renderer lists this camera, so the engine is not asked for one
    // during destruction.
    if (listIndex_ >= 0)
        if (SceneRenderer* renderer = SceneRenderer::of(engine()))
            renderer->remove(*this);
}

}  // namespace tv
