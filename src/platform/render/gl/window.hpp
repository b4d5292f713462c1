#pragma once
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/render/window_options.hpp"

struct SDL_Window;

namespace tv {

/// The game's window with its OpenGL 3.3 core context, current on the creating thread.
class Window {
  public:
    /// Opens the window. On failure returns nullptr and sets `error` to one line saying why
    /// (no display, no OpenGL 3.3), which the caller shows as it is.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Size of the drawing surface in pixels (differs from the window size on high-density screens).
    glm::ivec2 drawableSize() const;
    /// Size of the window in screen coordinates, as pointer events report them.
    glm::ivec2 windowSize() const;
    /// Shows the frame drawn since the last call (waits for the display when vsync is on).
    void swap();
    void setFullscreen(bool fullscreen);
    bool fullscreen() const { return fullscreen_; }
    /// True when the display honours vsync.
    bool vsync() const { return vsync_; }
    /// Refresh rate of the display the window is on, frames per second (60 when it does not say).
    int refreshRate() const;
    void setTitle(const std::string& title);
    /// For the input module, which reads this window's events.
    SDL_Window* sdlWindow() const { return window_; }

  private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;
};

}  // namespace tv
