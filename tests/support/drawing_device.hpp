#pragma once
#include <memory>

#include "platform/core/engine.hpp"
#include "platform/render/null_render_device.hpp"
#include "platform/render/scene_renderer.hpp"

namespace tv::testing {

/// A device to draw on, for tests whose scene comes to be drawn (a headless engine has no
/// renderer, and what is only for the eye waits for one): a base made before the test's engine,
/// and so gone only after it.
struct DrawingDevice {
    /// From now on `engine`'s scene is drawn, on the device: its meshes are taken in.
    void drawScene(Engine& engine) { engine.addSubsystem(std::make_unique<SceneRenderer>(engine, device)); }

    NullRenderDevice device;
};

}  // namespace tv::testing
