#pragma once
#include <cstdint>
#include <vector>

namespace tv {

/// Generation-checked id of a live engine object. A handle to an object that has been
/// deleted resolves to nothing instead of to freed memory.
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;  ///< 0 means "no object"
    bool operator==(const Handle&) const = default;
};

/// Slot table behind every Handle. Single-threaded, like all game logic.
class HandleRegistry {
  public:
    /// Empty table; constexpr so the one instance is ready before any object is made.
    constexpr HandleRegistry() = default;

    /// The one table. Inline and constant-initialised: resolving a Ref costs no call and no
    /// guard check, and the table outlives every object made during static set-up.
    static HandleRegistry& instance();

    Handle add(void* object);
    void remove(Handle handle);
    /// The object for `handle`, or nullptr once it is gone.
    void* resolve(Handle handle) const {
        if (handle.index >= slots_.size())
            return nullptr;
        const Slot& slot = slots_[handle.index];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }

  private:
    struct Slot {
        void* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

namespace detail {
constinit inline HandleRegistry handleRegistry;
}

inline HandleRegistry& HandleRegistry::instance() {
    return detail::handleRegistry;
}

/// Base of everything a Handle can name (objects and components).
class Object {
  public:
    Object() : handle_(HandleRegistry::instance().add(this)) {}
    virtual ~Object() { HandleRegistry::instance().remove(handle_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }

  private:
    Handle handle_;
};

/// A reference held across frames: empty once its target is deleted. Test it before use.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target)
        : handle_(target ? static_cast<const Object*>(target)->handle() : Handle{}), target_(target) {}

    T* get() const { return (target_ && HandleRegistry::instance().resolve(handle_)) ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { *this = Ref(); }

  private:
    Handle handle_{};
    T* target_ = nullptr;
};

}  // namespace tv
