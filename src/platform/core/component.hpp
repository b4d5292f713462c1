#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/time.hpp"
#include "platform/core/type_info.hpp"

namespace tv {

class Engine;
class GameObject;
class Log;
struct Platform;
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
    /// Inline, kept from when the component was added: every frame's logic asks for both.
    Transform& transform() const { return *transform_; }
    Scene& scene() const;
    Engine& engine() const;
    const Time& time() const { return *time_; }
    Log& log() const;
    Random& random() const;
    /// The game-facing platform: store, physics, interface, input, audio, adverts, analytics,
    /// device, log and random numbers, the same in a window and headless.
    Platform& platform() const;
    /// The engine's record of type T: values that outlive scene loads (a class's static fields),
    /// made on first use and fresh for every engine.
    template <class T>
    T& statics() const;

    /// The component's own switch; it runs only while this is on and its object is active.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool hasStarted() const { return started_; }
    /// True once the component has been destroyed (it is gone at the end of the frame).
    bool destroyed() const { return destroyed_; }
    /// Removes this component from its object at the end of the frame, or after `delay` seconds
    /// of game time (a traffic car drops its rigid body this way).
    void destroy(float delay = 0);

    /// Calls the operation named `op` after `delay` seconds of game time.
    void invoke(std::string_view op, float delay);
    /// Calls `op` after `delay` seconds, then every `rate` seconds.
    void invokeRepeating(std::string_view op, float delay, float rate);
    /// Cancels every pending call of this component.
    void cancelInvoke();
    /// Cancels the pending calls of one operation.
    void cancelInvoke(std::string_view op);
    /// Delayed calls by member, so that renaming an operation breaks the build: the member must be
    /// listed in the class's table (its name there is what cancelInvoke(name) and scenarios use).
    ///   invoke(&Countdown::Tick, 1.0f);
    template <class C>
    void invoke(void (C::*op)(), float delay) {
        invokeMember(MemberKey::of(op), delay, -1);
    }
    template <class C>
    void invokeRepeating(void (C::*op)(), float delay, float rate) {
        invokeMember(MemberKey::of(op), delay, rate);
    }
    template <class C>
    void cancelInvoke(void (C::*op)()) {
        cancelMember(MemberKey::of(op));
    }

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
    void invokeMember(const MemberKey& member, float delay, float rate);
    void cancelMember(const MemberKey& member);
    void scheduleOperation(const OperationInfo* op, std::string_view what, float delay, float rate);

    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  ///< the object's
    const Time* time_ = nullptr;      ///< the engine's
    uint64_t creationSequence_ = 0;
    uint32_t callEpoch_ = 0;
    uint32_t nextRoutineId_ = 1;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  ///< onEnable has run and onDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool enlisted_ = false;  ///< in the engine's runnable lists of its hooks (or joining them)
    uint32_t hookMask_ = 0;  ///< hooks(), kept when the engine takes the component in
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
