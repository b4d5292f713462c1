/*
 * Opens an SDL window with an OpenGL context and wraps the calls made on it afterwards. Opening
 * goes in a fixed order: video subsystem, driver check, context attributes, window, context,
 * version check, swap interval. A failing step fills in the error text and returns nullptr, and
 * the half-built object's destructor then frees whatever already exists. The video subsystem is
 * started by the first successful open and reused by later ones.
 */
#include "platform/render/gl/window.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstring>

namespace tv {

namespace {

std::string sdlError() {
    const char* text = SDL_GetError();
    return (text && *text) ? text : "unknown error";
}

// SDL reads these attributes when it creates a window and its context, so they must be set before
// SDL_CreateWindow.
void requestCoreContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// SDL falls back to drivers that draw nowhere when it finds no display; a player would then
// face a game running unseen. They count only when asked for by name in SDL_VIDEODRIVER.
bool drawsNowhere(const char* driver) {
    if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0))
        return false;
    // With the variable unset, "offscreen" counts as drawing nowhere; with it set to "offscreen",
    // the same driver is accepted.
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    return !requested || std::strcmp(requested, driver) != 0;
}

// Without a Wayland session, probing for one only prints the client library's complaint.
void skipAbsentWayland() {
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    // An explicit SDL_VIDEODRIVER is left to decide alone. The drawless drivers stay at the end of
    // the list, so that without X11 the start can still succeed and drawsNowhere then names the
    // driver in the error.
    if (!SDL_getenv("SDL_VIDEODRIVER") && (!wayland || !*wayland))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,offscreen,dummy");
}

std::string noDisplay(const std::string& why) {
    return "no display to open a window on (" + why + "); run with --headless to play without one";
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        skipAbsentWayland();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = noDisplay(sdlError());
            return nullptr;
        }
        if (drawsNowhere(SDL_GetCurrentVideoDriver())) {
            // The message is built before the subsystem is shut down, because the driver's name is
            // asked from the running subsystem.
            error =
                noDisplay(std::string("only SDL's ") + SDL_GetCurrentVideoDriver() + " driver is available");
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return nullptr;
        }
    }
    // From here on an early return destroys the partial window; the destructor checks both handles
    // for null.
    std::unique_ptr<Window> window(new Window());
    requestCoreContext();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (!window->window_) {
        error = "cannot open a " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                " window (" + sdlError() + ")";
        return nullptr;
    }
    window->fullscreen_ = options.fullscreen;
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        error = "this display offers no OpenGL 3.3 core context (" + sdlError() + ")";
        return nullptr;
    }
    // epoxy packs the version as major times ten plus minor, so 3.1 gives 31, is refused here and
    // is printed as "3.1". The query needs the context that SDL_GL_CreateContext has just made
    // current.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the display offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    // Set only when vsync was asked for and the driver accepted the interval, so vsync() tells
    // what is in effect rather than what was requested.
    window->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync)
        SDL_GL_SetSwapInterval(0);
    SDL_SetWindowMinimumSize(window->window_, 320, 200);
    return window;
}

Window::~Window() {
    // The context goes first, while the window it was created for still exists.
    if (context_)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_)
        SDL_DestroyWindow(window_);
    // SDL video stays up for the rest of the process: shutting it down closes the display, which
    // unloads the GL driver with memory of its own still held, and a window opened later would
    // pay for loading it all again.
}

// Asks for the window's own display mode first, then for the current mode of the display it is on.
// SDL reports a rate of 0 when it is unspecified, so a successful call alone is not enough.
int Window::refreshRate() const {
    constexpr int kUnknownRate = 60;
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return kUnknownRate;
}

glm::ivec2 Window::drawableSize() const {
    glm::ivec2 size{0};
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

glm::ivec2 Window::windowSize() const {
    glm::ivec2 size{0};
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

void Window::setFullscreen(bool fullscreen) {
    // The flag changes only on success, so after a refused switch fullscreen() still gives the
    // previous state.
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = fullscreen;
}

void Window::setTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

}  // namespace tv
