#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/type_info.hpp"

namespace tv {

class Engine;
class GameObject;
class Log;
class Random;
class Scene;
class Transform;
struct Time;
// Physics types, defined by the physics module; components only see them by reference.
class Collider;
struct Collision;

/// Which frame hooks a component class overrides; the engine only calls those.
enum HookFlags : uint32_t { kHookUpdate = 1, kHookLateUpdate = 2, kHookFixedUpdate = 4 };

/// A behaviour attached to a GameObject. The engine calls its hooks at fixed moments:
/// awake (first time its object is active), onEnable, start (once, before its first frame,
/// in creation order), update, lateUpdate (after every update), fixedUpdate (each 0.02 s
/// physics step), trigger and collision hooks (during physics steps), onDisable, onDestroy.
/// Disabling a component cancels its delayed calls and stops its routines.
/// Derive from Behaviour<YourClass>, not from Component directly.
class Component : public Object {
  public:
    ~Component() override;

    virtual const TypeInfo& type() const = 0;
    virtual uint32_t hooks() const = 0;

    // Lifecycle hooks. Public so that Behaviour<T> can see which ones a class overrides.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    /// The app went to the background (true) or came back (false).
    virtual void onApplicationPause(bool /*paused*/) {}

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;
    const Time& time() const;
    Log& log() const;
    Random& random() const;

    /// The component's own switch; it runs only while this is on and its object is active.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool hasStarted() const { return started_; }

    /// Calls the operation named `op` after `delay` seconds of game time.
    void invoke(std::string_view op, float delay);
    /// Calls `op` after `delay` seconds, then every `rate` seconds.
    void invokeRepeating(std::string_view op, float delay, float rate);
    /// Cancels every pending call of this component.
    void cancelInvoke();
    /// Cancels the pending calls of one operation.
    void cancelInvoke(std::string_view op);
    /// Calls the operation named `op` now with an optional argument; false when there is no such
    /// operation or the argument does not fit it.
    bool callOperation(std::string_view op, const Value& argument = {});

    /// Starts a routine: it runs at once up to its first wait.
    void startRoutine(Routine routine);
    /// Stops every routine of this component.
    void stopAllRoutines();
    std::size_t routineCount() const;

    template <class T>
    T* getComponent() const;

  private:
    friend class GameObject;
    friend class Engine;
    friend class Scheduler;
    friend struct WaitSeconds;

    void resumeRoutine(uint32_t id);

    GameObject* gameObject_ = nullptr;
    uint64_t creationSequence_ = 0;
    uint32_t callEpoch_ = 0;
    uint32_t nextRoutineId_ = 1;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  ///< onEnable has run and onDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    struct RoutineSlot {
        uint32_t id;
        Routine::HandleType handle;
        bool stopped = false;  ///< stopped while running: freed as soon as it suspends
    };
    bool isRunning(uint32_t id) const;
    std::vector<RoutineSlot> routines_;
    std::vector<uint32_t> running_;  ///< routines executing right now (a routine may start another)
};

/// Base of every component class. `T` names itself and may describe its fields and operations:
///   class Horn : public Behaviour<Horn> {
///   public:
///       static constexpr const char* kTypeName = "Horn_script";
///       static void describe(TypeBuilder<Horn>& t) { t.field("horn", &Horn::horn).op("HornOn",
///       &Horn::HornOn); }
///   };
template <class T, class Base = Component>
class Behaviour : public Base {
  public:
    static const TypeInfo& staticType() {
        static const TypeInfo info = buildType();
        return info;
    }
    const TypeInfo& type() const override { return staticType(); }
    uint32_t hooks() const override {
        uint32_t mask = 0;
        if constexpr (!std::is_same_v<decltype(&T::update), decltype(&Component::update)>)
            mask |= kHookUpdate;
        if constexpr (!std::is_same_v<decltype(&T::lateUpdate), decltype(&Component::lateUpdate)>)
            mask |= kHookLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), decltype(&Component::fixedUpdate)>)
            mask |= kHookFixedUpdate;
        return mask;
    }

  private:
    static TypeInfo buildType() {
        TypeInfo info{std::string(T::kTypeName)};
        if constexpr (requires(TypeBuilder<T> & builder) { T::describe(builder); }) {
            TypeBuilder<T> builder(info);
            T::describe(builder);
        }
        return info;
    }
};

}  // namespace tv
