#include "app/window_app.hpp"

#include <chrono>
#include <cstdio>

#include "app/data_dir.hpp"
#include "app/game_setup.hpp"
#include "app/scenario_app.hpp"
#include "app/window_overlay.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/utf8.hpp"
#include "platform/render/gl/gl_renderer.hpp"
#include "platform/render/gl/window.hpp"
#include "platform/render/rgba_image.hpp"
#include "platform/render/scene_renderer.hpp"
#include "platform/surface/platform.hpp"
#include "platform/window/sdl_event_pump.hpp"
#include "state/game_statics.hpp"

namespace tv {
namespace {

int fail(const std::string& message, int code) {
    std::fprintf(stderr, "torvanta: %s\n", oneLine(message).c_str());
    return code;
}

uint32_t seedFromClock() {
    return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

/// The window, its drawing device and the engine-side parts that show and feel the game.
struct Screen {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> device;
    SceneRenderer* renderer = nullptr;
    std::unique_ptr<SdlEventPump> pump;
    bool open = true;  ///< false once the player closed the window

    std::string openWindow(const AppOptions& options) {
        WindowOptions windowOptions;
        windowOptions.width = options.width;
        windowOptions.height = options.height;
        windowOptions.fullscreen = options.fullscreen;
        windowOptions.title = "Torvanta";
        std::string error;
        window = Window::open(windowOptions, error);
        if (!window)
            return error;
        device = GlRenderer::create(error);
        return device ? "" : error;
    }
    void attach(Engine& engine) {
        renderer = &engine.addSubsystem(std::make_unique<SceneRenderer>(engine, *device));
        engine.addSubsystem(std::make_unique<WindowOverlay>(engine));
        pump = std::make_unique<SdlEventPump>(engine, window->sdlWindow());
    }
    void present() {
        renderer->render(window->drawableSize());
        window->swap();
    }
    /// Plays on the gamepad what the game asked the device to buzz this frame.
    void buzz(Engine& engine) {
        if (const float pulse = engine.platform().device.takePendingVibration(); pulse > 0)
            pump->rumble(pulse);
    }
};

int playScenario(const AppOptions& options) {
    Screen screen;
    if (std::string error = screen.openWindow(options); !error.empty())
        return fail(error, 1);
    return runScenario(options, [&screen](Engine& engine, ScenarioHooks& hooks) {
        screen.attach(engine);
        hooks.afterFrame = [&screen](Engine& e) {
            if (screen.open && !screen.pump->pump()) {
                screen.open = false;
                e.requestQuit();
            }
            screen.present();
            screen.buzz(e);
        };
        hooks.screenshot = [&screen](Engine&, const std::string& path) {
            const RgbaImage image = screen.device->readPixels();
            const bool ppm = path.size() > 4 && path.compare(path.size() - 4, 4, ".ppm") == 0;
            return ppm ? writePpm(image, path) : writePng(image, path);
        };
        return std::string();
    });
}

}  // namespace

int runWindow(const AppOptions& options) {
    if (options.scenario)
        return playScenario(options);
    Screen screen;
    if (std::string error = screen.openWindow(options); !error.empty())
        return fail(error, 1);

    GameSetup setup;
    setup.dataDir = options.dataDir.value_or(defaultDataDir());
    setup.seed = options.seed.value_or(seedFromClock());
    setup.headless = false;
    std::unique_ptr<Engine> engine = createGameEngine(setup);
    int sceneIndex = 0;
    if (options.scene) {
        sceneIndex = engine->buildList().indexOf(*options.scene);
        if (sceneIndex < 0)
            return fail("there is no scene called '" + *options.scene + "'", 2);
    }
    screen.attach(*engine);
    engine->statics<GameStatics>().LevelNus = options.level.value_or(0);
    engine->loadSceneNow(sceneIndex);

    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    while (screen.pump->pump() && !engine->quitRequested()) {
        const Clock::time_point now = Clock::now();
        engine->runFrame(std::chrono::duration<float>(now - last).count());
        last = now;
        screen.present();
        screen.buzz(*engine);
    }
    return 0;
}

}  // namespace tv
