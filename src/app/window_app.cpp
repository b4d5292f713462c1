#include "app/window_app.hpp"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/autopilot_switch.hpp"
#include "app/data_dir.hpp"
#include "app/frame_pacer.hpp"
#include "app/game_setup.hpp"
#include "app/run_recorder.hpp"
#include "app/scenario_app.hpp"
#include "app/window_overlay.hpp"
#include "platform/core/build_list.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/utf8.hpp"
#include "platform/render/gl/gl_renderer.hpp"
#include "platform/render/gl/window.hpp"
#include "platform/render/rgba_image.hpp"
#include "platform/render/scene_renderer.hpp"
#include "platform/surface/platform.hpp"
#include "platform/window/sdl_event_pump.hpp"
#include "scenes/scene_list.hpp"
#include "state/game_statics.hpp"

namespace tv {
namespace {

int fail(const std::string& message, int code) {
    std::fprintf(stderr, "torvanta: %s\n", oneLine(message).c_str());
    return code;
}

/// Seconds of game time per frame of a recorded run.
constexpr float kRecordedFrame = 1.0f / 60;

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

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void waitForNextFrame(FramePacer& pacer) {
    const double wait = pacer.waitAfterFrame(steadySeconds());
    if (wait > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

// A scene asked for on the command line must exist before anything opens.
std::string checkScene(const std::string& name) {
    BuildList list;
    registerGameScenes(list);
    if (list.indexOf(name) >= 0)
        return "";
    std::string known;
    for (int i = 0; i < list.size(); ++i)
        known += (i ? ", " : "") + list.nameOf(i);
    return "there is no scene called '" + name + "' (there are " + known + ")";
}

int playScenario(const AppOptions& options) {
    const ScenarioPlan plan = planScenario(options);
    if (!plan.ok())
        return fail(plan.error, 2);
    Screen screen;
    if (std::string error = screen.openWindow(options); !error.empty())
        return fail(error, 1);
    // A scenario runs as fast as it can unless asked otherwise: its frames have a fixed step.
    FramePacer pacer(options.fps.value_or(0));
    return runScenario(options, plan, [&screen, &pacer](Engine& engine, ScenarioHooks& hooks) {
        screen.attach(engine);
        hooks.afterFrame = [&screen, &pacer](Engine& e) {
            if (screen.open && !screen.pump->pump()) {
                screen.open = false;
                e.requestQuit();
            }
            screen.present();
            screen.buzz(e);
            waitForNextFrame(pacer);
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
    if (options.scene)
        if (std::string error = checkScene(*options.scene); !error.empty())
            return fail(error, 2);
    // A recording that could not be written is found out before the run, not after it.
    if (options.record)
        if (std::string error = RunRecorder::problemWith(*options.record); !error.empty())
            return fail(error, 2);
    Screen screen;
    if (std::string error = screen.openWindow(options); !error.empty())
        return fail(error, 1);

    GameSetup setup;
    setup.dataDir = options.dataDir.value_or(defaultDataDir());
    setup.seed = options.seed.value_or(seedFromClock());
    setup.headless = false;
    // A recorded run has no adverts: their answers come from a person and a clock.
    if (options.record)
        setup.adsAvailable = false;
    std::unique_ptr<Engine> engine = createGameEngine(setup);
    const int sceneIndex = options.scene ? engine->buildList().indexOf(*options.scene) : 0;
    screen.attach(*engine);
    const int levelNus = options.level.value_or(0);
    engine->statics<GameStatics>().LevelNus = levelNus;
    if (options.autopilot)
        AutopilotSwitch::of(*engine).setOn(*engine, true);
    RunRecorder* recorder = options.record
                                ? &RunRecorder::start(*engine, *options.record, kRecordedFrame, setup.seed,
                                                      engine->buildList().nameOf(sceneIndex), levelNus)
                                : nullptr;
    engine->loadSceneNow(sceneIndex);

    // Where vsync does not hold, a still screen would otherwise be redrawn as fast as the
    // machine allows. A recorded run paces itself to its fixed step, which its playback repeats.
    FramePacer pacer(recorder ? 1 / kRecordedFrame : options.fps.value_or(screen.window->refreshRate()));
    double last = steadySeconds();
    while (screen.pump->pump() && !engine->quitRequested()) {
        const double now = steadySeconds();
        engine->runFrame(recorder ? kRecordedFrame : static_cast<float>(now - last));
        last = now;
        screen.present();
        screen.buzz(*engine);
        waitForNextFrame(pacer);
    }
    if (recorder)
        if (const std::string problem = recorder->finish(); !problem.empty())
            return fail(problem, 1);
    return 0;
}

}  // namespace tv
