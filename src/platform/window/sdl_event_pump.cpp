#include "platform/window/sdl_event_pump.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/window/sdl_input_mapping.hpp"

namespace tv {
namespace {

// A frame longer than this (a debugger stop, a dragged window) must not snap the simulated
// tilt across in one go.
constexpr float kLongestTiltStep = 0.1f;

}  // namespace

SdlEventPump::SdlEventPump(Engine& engine, SDL_Window* window) : engine_(engine), window_(window) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        controllersOpen_ = true;
        openAttachedGamepads();
    } else {
        engine_.log().warning(std::string("gamepads are not available: ") + SDL_GetError());
    }
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        sensorsOpen_ = true;
        openSensors();
    }
    resolveSubsystems();
    refreshSizes();
    sendScreenSize();
}

SdlEventPump::~SdlEventPump() {
    for (Gamepad& pad : gamepads_)
        if (pad.controller)
            SDL_GameControllerClose(pad.controller);
    if (accelerometer_)
        SDL_SensorClose(accelerometer_);
    if (sensorsOpen_)
        SDL_QuitSubSystem(SDL_INIT_SENSOR);
    if (controllersOpen_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlEventPump::pump() {
    resolveSubsystems();
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        open = handle(event) && open;
    feedGamepad();
    feedSimulatedTilt();
    applyCursor();
    return open;
}

int SdlEventPump::gamepadCount() const {
    return static_cast<int>(
        std::count_if(gamepads_.begin(), gamepads_.end(), [](const Gamepad& pad) { return pad.controller; }));
}

void SdlEventPump::resolveSubsystems() {
    // The window app may add the subsystems after it made the pump; pick them up once they exist.
    if (!input_)
        input_ = engine_.findSubsystem<Input>();
    if (!ui_) {
        ui_ = engine_.findSubsystem<UiSystem>();
        if (ui_) {
            refreshSizes();
            sendScreenSize();
        }
    }
}

// ---- events ----------------------------------------------------------------------------------

bool SdlEventPump::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            return false;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window);
            return event.window.event != SDL_WINDOWEVENT_CLOSE;
        case SDL_APP_WILLENTERBACKGROUND:
            setWindowState(backgrounded_, true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setWindowState(backgrounded_, false);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(event.key);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            handleMouseButton(event.button);
            break;
        case SDL_MOUSEMOTION:
            handleMouseMotion(event.motion);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(event.tfinger);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            openGamepad(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            closeGamepad(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            // With several pads attached, the one the player just pressed on is the one in use.
            activeInstance_ = event.cbutton.which;
            break;
        case SDL_SENSORUPDATE:
            if (input_ && accelerometer_ && event.sensor.which == accelerometerId_)
                input_->setAccelerometer(accelerometerFromSensor(event.sensor.data));
            break;
        default:
            break;
    }
    return true;
}

void SdlEventPump::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            setWindowState(focusLost_, true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            setWindowState(focusLost_, false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            setWindowState(minimised_, true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            setWindowState(minimised_, false);
            break;
        case SDL_WINDOWEVENT_LEAVE:
            if (input_)
                input_->setHoverPoint(std::nullopt);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            refreshSizes();
            sendScreenSize();
            break;
        default:
            break;
    }
}

void SdlEventPump::handleKey(const SDL_KeyboardEvent& event) {
    // Auto-repeat would read as a fresh press each time and fire nitro or the horn over and over.
    if (event.repeat)
        return;
    const auto key = keyFromScancode(event.keysym.scancode);
    if (!key)
        return;
    const bool down = event.type == SDL_KEYDOWN;
    bool& held = keysHeld_[static_cast<std::size_t>(*key)];
    if (held == down)
        return;
    held = down;
    if (input_)
        input_->setKeyHeld(*key, down);
}

void SdlEventPump::handleMouseButton(const SDL_MouseButtonEvent& event) {
    if (event.which == SDL_TOUCH_MOUSEID || event.button != SDL_BUTTON_LEFT)
        return;
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    if (mouseHeld_ == down)
        return;
    mouseHeld_ = down;
    if (!input_)
        return;
    const glm::vec2 point = fromWindowPoint(event.x, event.y);
    if (down)
        input_->pointerDown(Input::kMousePointerId, point);
    else
        input_->pointerUp(Input::kMousePointerId, point);
}

void SdlEventPump::handleMouseMotion(const SDL_MouseMotionEvent& event) {
    if (event.which == SDL_TOUCH_MOUSEID || !input_)
        return;
    const glm::vec2 point = fromWindowPoint(event.x, event.y);
    input_->setHoverPoint(point);
    // A mouse that is not pressed is no finger: it only hovers.
    if (mouseHeld_)
        input_->pointerMove(Input::kMousePointerId, point);
}

void SdlEventPump::handleFinger(const SDL_TouchFingerEvent& event) {
    // Touches SDL makes up from the mouse (when asked to) would double the mouse pointer.
    if (event.touchId == SDL_MOUSE_TOUCHID)
        return;
    int slot = fingerSlot(event.touchId, event.fingerId);
    if (event.type == SDL_FINGERDOWN && slot < 0) {
        slot = freeFingerSlot();
        if (slot < 0)
            return;  // more fingers than Input tracks
        fingers_[static_cast<std::size_t>(slot)] = {event.touchId, event.fingerId, true};
    } else if (slot < 0) {
        return;  // a finger released by a focus loss, or one we had no room for
    }
    const int id = slot + 1;  // 0 is the mouse
    const glm::vec2 point = fromNormalisedPoint(event.x, event.y);
    if (event.type == SDL_FINGERUP)
        fingers_[static_cast<std::size_t>(slot)].down = false;
    if (!input_)
        return;
    input_->setHoverPoint(std::nullopt);  // a finger hovers over nothing
    if (event.type == SDL_FINGERDOWN)
        input_->pointerDown(id, point);
    else if (event.type == SDL_FINGERMOTION)
        input_->pointerMove(id, point);
    else
        input_->pointerUp(id, point);
}

// ---- sizes and points --------------------------------------------------------------------------

void SdlEventPump::refreshSizes() {
    glm::ivec2 window{0, 0};
    glm::ivec2 drawable{0, 0};
    if (window_) {
        SDL_GetWindowSize(window_, &window.x, &window.y);
        // The renderer draws into the GL drawable; reading the same size keeps touches on what
        // is drawn even where the two size queries might disagree.
        if (SDL_GetWindowFlags(window_) & SDL_WINDOW_OPENGL)
            SDL_GL_GetDrawableSize(window_, &drawable.x, &drawable.y);
        else
            SDL_GetWindowSizeInPixels(window_, &drawable.x, &drawable.y);
    } else if (ui_) {
        window = drawable = glm::ivec2(ui_->screenSize());
    }
    // A minimised window can report nothing; keep the last good size for when it returns.
    if (window.x > 0 && window.y > 0 && drawable.x > 0 && drawable.y > 0) {
        windowSize_ = window;
        drawableSize_ = drawable;
    }
}

void SdlEventPump::sendScreenSize() {
    // Without a window the UI's own size is the one pointers are measured against.
    if (ui_ && window_)
        ui_->setScreenSize(drawableSize_.x, drawableSize_.y);
}

glm::vec2 SdlEventPump::fromWindowPoint(int x, int y) const {
    // SDL counts window coordinates from the top-left, in screen units that a high-density
    // display maps onto several pixels; Input counts pixels from the bottom-left.
    const glm::vec2 scale = glm::vec2(drawableSize_) / glm::vec2(windowSize_);
    const float column = static_cast<float>(x) * scale.x;
    const float row = static_cast<float>(y) * scale.y;
    return {column, static_cast<float>(drawableSize_.y - 1) - row};
}

glm::vec2 SdlEventPump::fromNormalisedPoint(float x, float y) const {
    // SDL spreads 0..1 over the first to the last pixel, so 1 is the last pixel, not one past it.
    const glm::vec2 last = glm::vec2(drawableSize_ - 1);
    return {x * last.x, (1.0f - y) * last.y};
}

int SdlEventPump::fingerSlot(SDL_TouchID touch, SDL_FingerID finger) const {
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i].down && fingers_[i].touch == touch && fingers_[i].finger == finger)
            return static_cast<int>(i);
    return -1;
}

int SdlEventPump::freeFingerSlot() const {
    for (std::size_t i = 0; i < fingers_.size(); ++i)
        if (!fingers_[i].down)
            return static_cast<int>(i);
    return -1;
}

// ---- pause -------------------------------------------------------------------------------------

void SdlEventPump::setWindowState(bool& flag, bool value) {
    flag = value;
    const bool paused = focusLost_ || minimised_ || backgrounded_;
    if (paused == pausedByWindow_)
        return;
    pausedByWindow_ = paused;
    // Keys and fingers lifted while another window had focus send no events to us: without
    // this a car would keep accelerating after alt-tab.
    if (paused)
        releaseEverything();
    engine_.setApplicationPaused(paused);
}

void SdlEventPump::releaseEverything() {
    if (input_)
        input_->releaseAll();
    keysHeld_.fill(false);
    mouseHeld_ = false;
    for (Finger& finger : fingers_)
        finger.down = false;
}

// ---- devices -----------------------------------------------------------------------------------

void SdlEventPump::openSensors() {
    for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL)
            continue;
        accelerometer_ = SDL_SensorOpen(i);
        if (accelerometer_) {
            accelerometerId_ = SDL_SensorGetInstanceID(accelerometer_);
            engine_.log().info(std::string("accelerometer: ") + SDL_SensorGetName(accelerometer_));
        }
    }
}

void SdlEventPump::openAttachedGamepads() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        openGamepad(i);
}

void SdlEventPump::openGamepad(int deviceIndex) {
    if (!controllersOpen_ || !SDL_IsGameController(deviceIndex))
        return;
    // Pads already attached at start-up are announced again by SDL; open each only once.
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (const Gamepad& pad : gamepads_)
        if (pad.controller && pad.instance == instance)
            return;
    auto free =
        std::find_if(gamepads_.begin(), gamepads_.end(), [](const Gamepad& pad) { return !pad.controller; });
    if (free == gamepads_.end())
        return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        engine_.log().warning(std::string("cannot open gamepad: ") + SDL_GetError());
        return;
    }
    *free = {controller, instance};
    const char* name = SDL_GameControllerName(controller);
    engine_.log().info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
}

void SdlEventPump::closeGamepad(SDL_JoystickID instance) {
    for (Gamepad& pad : gamepads_) {
        if (!pad.controller || pad.instance != instance)
            continue;
        SDL_GameControllerClose(pad.controller);
        pad = {};
        engine_.log().info("gamepad disconnected");
    }
}

const SdlEventPump::Gamepad* SdlEventPump::activeGamepad() const {
    const Gamepad* first = nullptr;
    for (const Gamepad& pad : gamepads_) {
        if (!pad.controller)
            continue;
        if (pad.instance == activeInstance_)
            return &pad;
        if (!first)
            first = &pad;
    }
    return first;
}

GamepadState SdlEventPump::readGamepad(SDL_GameController* controller) const {
    GamepadState state;
    state.connected = true;
    auto axis = [controller](SDL_GameControllerAxis which) {
        return SDL_GameControllerGetAxis(controller, which);
    };
    // SDL's stick y grows downward; the game's grows upward.
    state.leftX = stickAxisFromSdl(axis(SDL_CONTROLLER_AXIS_LEFTX));
    state.leftY = -stickAxisFromSdl(axis(SDL_CONTROLLER_AXIS_LEFTY));
    state.rightX = stickAxisFromSdl(axis(SDL_CONTROLLER_AXIS_RIGHTX));
    state.rightY = -stickAxisFromSdl(axis(SDL_CONTROLLER_AXIS_RIGHTY));
    applyStickDeadZone(state.leftX, state.leftY);
    applyStickDeadZone(state.rightX, state.rightY);
    state.leftTrigger = triggerAxisFromSdl(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    state.rightTrigger = triggerAxisFromSdl(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        const auto button = static_cast<SDL_GameControllerButton>(b);
        const auto bit = gamepadButtonFromSdl(button);
        if (bit && SDL_GameControllerGetButton(controller, button))
            state.setHeld(*bit, true);
    }
    return state;
}

void SdlEventPump::feedGamepad() {
    if (!input_)
        return;
    const Gamepad* pad = activeGamepad();
    if (!pad) {
        // Tell Input once that the pad went, then leave its gamepad alone.
        if (gamepadFed_)
            input_->setGamepad(GamepadState{});
        gamepadFed_ = false;
        gamepadSteer_ = 0;
        return;
    }
    // While the window is paused a pad reads as let go, like the keys and fingers.
    GamepadState state;
    state.connected = true;
    if (!pausedByWindow_)
        state = readGamepad(pad->controller);
    input_->setGamepad(state);
    gamepadFed_ = true;
    gamepadSteer_ = state.leftX;
}

void SdlEventPump::feedSimulatedTilt() {
    if (!input_ || accelerometer_)
        return;
    float steer = gamepadSteer_;
    if (steer == 0) {
        auto held = [this](Key key) { return keysHeld_[static_cast<std::size_t>(key)]; };
        steer = static_cast<float>((held(Key::Right) || held(Key::D)) - (held(Key::Left) || held(Key::A)));
    }
    tilt_.update(steer, std::min(engine_.time().unscaledDeltaTime, kLongestTiltStep));
    input_->setAccelerometer(tilt_.reading());
}

bool SdlEventPump::rumble(float seconds) {
    const Gamepad* pad = activeGamepad();
    if (!pad || !(seconds > 0))
        return false;
    const auto ms = static_cast<Uint32>(std::min(seconds, 2.0f) * 1000);
    return SDL_GameControllerRumble(pad->controller, 0xC000, 0xC000, ms) == 0;
}

void SdlEventPump::applyCursor() {
    if (!input_)
        return;
    const int wanted = input_->cursorVisible() ? SDL_ENABLE : SDL_DISABLE;
    if (wanted == cursorShown_)
        return;
    SDL_ShowCursor(wanted);
    cursorShown_ = wanted;
}

}  // namespace tv
