#pragma once
#include <coroutine>
#include <exception>
#include <utility>

#include "platform/core/handle.hpp"

namespace tv {

class Component;

/// A routine: a coroutine owned by a component that waits in game time between steps.
///   Routine Countdown() { text = "3"; co_await wait(1); text = "2"; ... }
///   startRoutine(Countdown());
/// It dies with its component, and stops when the component is disabled.
class Routine {
  public:
    struct promise_type {
        Component* owner = nullptr;
        uint32_t id = 0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using HandleType = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(HandleType handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_)
                handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_)
            handle_.destroy();
    }

    /// Gives up ownership of the coroutine frame (the owning component takes it).
    HandleType release() { return std::exchange(handle_, {}); }

  private:
    HandleType handle_;
};

/// Awaitable pause of a routine for `seconds` of game time; 0 resumes on the next frame.
struct WaitSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType handle) const;
    void await_resume() const noexcept {}
};

/// Pauses the routine for `seconds` of scaled game time (0: until the next frame).
inline WaitSeconds wait(float seconds) {
    return WaitSeconds{seconds};
}
/// Pauses the routine until the next frame.
inline WaitSeconds nextFrame() {
    return WaitSeconds{0};
}

}  // namespace tv
