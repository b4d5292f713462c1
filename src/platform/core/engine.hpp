#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/build_list.hpp"
#include "platform/core/log.hpp"
#include "platform/core/move_marks.hpp"
#include "platform/core/random.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scheduler.hpp"
#include "platform/core/subsystem.hpp"
#include "platform/core/time.hpp"

namespace tv {

struct Platform;

/// A scene loading in the background. The switch to it waits while `allowSceneActivation`
/// is off; `progress` stops at 0.9 until the switch is allowed, then reaches 1 when done.
struct SceneLoad {
    int buildIndex = -1;
    float progress = 0;  ///< 0..1
    bool allowSceneActivation = true;
    bool isDone = false;
    bool cancelled = false;  ///< replaced by a later load request
};

struct EngineConfig {
    std::filesystem::path dataDir;  ///< where the store and the analytics file live
    uint32_t seed = 1;
    bool echoLog = false;                 ///< copy log lines to stderr
    float backgroundLoadSeconds = 0.25f;  ///< real time a background load takes to get ready
};

/// The engine: one active scene, the clock, the frame loop, delayed calls, routines and the
/// subsystems (physics, audio, store, services...). Everything runs on one thread.
class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& config() const { return config_; }
    const Time& time() const { return time_; }
    /// Engine-wide game speed: 1 normal, 0 frozen (physics, game time, waits stand still).
    float timeScale() const { return time_.timeScale; }
    void setTimeScale(float scale);
    /// Engine-wide listener volume, 0 silent .. 1 full; survives scene loads.
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);

    Log& log() { return log_; }
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    /// The marks watched transforms set when they change (see Transform::setMoveMark).
    MoveMarks& moveMarks() { return moveMarks_; }
    BuildList& buildList() { return buildList_; }

    /// The active scene. Before the first load it is an empty scene named "".
    Scene& scene() { return *scene_; }
    /// Requests a scene by name or build index; the switch happens at the end of this frame.
    /// Returns false (and logs) when the scene is not in the build list.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    /// Starts a background load; the caller may hold the switch with allowSceneActivation = false.
    std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name);
    std::shared_ptr<SceneLoad> loadSceneAsync(int buildIndex);
    /// Builds a scene at once, outside the frame loop (app start, tests).
    bool loadSceneNow(int buildIndex);
    bool loadSceneNow(std::string_view name);
    /// Builds an unlisted scene at once from `builder` (tests and tools).
    void loadSceneNow(std::string name, const SceneBuilder& builder);

    /// Runs one frame of `realSeconds` real time.
    void runFrame(float realSeconds);
    /// Runs frames of `frameSeconds` until `seconds` of real time have passed.
    void runFor(float seconds, float frameSeconds = 1.0f / 60);

    /// App pause notice from the platform: calls onApplicationPause on active components.
    void setApplicationPaused(bool paused);
    bool applicationPaused() const { return applicationPaused_; }
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    /// Registers a subsystem; the engine owns it. One per type.
    template <class S>
    S& addSubsystem(std::unique_ptr<S> subsystem) {
        S& ref = *subsystem;
        subsystems_.push_back({std::type_index(typeid(S)), std::move(subsystem)});
        return ref;
    }
    template <class S>
    S* findSubsystem() const {
        for (const auto& entry : subsystems_)
            if (entry.type == std::type_index(typeid(S)))
                return static_cast<S*>(entry.subsystem.get());
        return nullptr;
    }

    /// Components alive in the engine, for tests and benchmarks.
    std::size_t liveComponentCount() const { return allComponents_.size(); }

    /// The game-facing platform; the platform set-up attaches it once, before the first scene.
    /// Asking for it on an engine without one is a set-up mistake: the process stops with a message.
    Platform& platform() const;
    bool hasPlatform() const { return platform_ != nullptr; }
    void attachPlatform(Platform& platform) { platform_ = &platform; }

    /// The engine's record of type T, made on first use and kept until the engine goes: values the
    /// game keeps across scene loads (its classes' static fields). A new engine starts fresh.
    template <class T>
    T& statics() {
        const std::size_t slot = staticsSlot<T>();
        if (slot >= statics_.size())
            statics_.resize(slot + 1);
        if (!statics_[slot])
            statics_[slot] = std::make_shared<T>();
        return *static_cast<T*>(statics_[slot].get());
    }

  private:
    // Bookkeeping of objects and components, reached only by the classes it serves.
    friend class Component;
    friend class GameObject;
    friend class Scene;
    uint64_t nextCreationSequence() { return ++creationSequence_; }
    void componentAdded(Component& component);
    void activationChanged(const std::vector<Component*>& components, bool active);
    void componentEnabledChanged(Component& component);
    void queueDestroy(GameObject& object);
    void queueDestroy(Component& component);
    void destroyComponent(Component& component, float delay);
    void wakeSubtree(GameObject& root);
    /// While one of these lives, new components wait to wake until wakeSubtree (builders set fields first).
    class WakeDeferral {
      public:
        explicit WakeDeferral(Engine& engine) : engine_(engine) { ++engine_.deferWakeDepth_; }
        ~WakeDeferral() { --engine_.deferWakeDepth_; }
        WakeDeferral(const WakeDeferral&) = delete;
        WakeDeferral& operator=(const WakeDeferral&) = delete;

      private:
        Engine& engine_;
    };

    static std::size_t nextStaticsSlot();
    template <class T>
    static std::size_t staticsSlot() {
        static const std::size_t slot = nextStaticsSlot();
        return slot;
    }

    struct SubsystemEntry {
        std::type_index type;
        std::unique_ptr<Subsystem> subsystem;
    };
    struct PendingLoad {
        int buildIndex = -1;
        std::shared_ptr<SceneLoad> async;  ///< null for an immediate load
        float readyAfter = 0;              ///< real seconds left before an async load is ready
    };

    /// The components with one frame hook that may run (live and started), in creation order:
    /// a pass over them never touches the dormant ones (a level's inactive siblings). Entries
    /// that stopped being runnable stay until the next tidy; those that became runnable wait in
    /// `joining` until then.
    struct HookList {
        std::vector<Component*> runnable;
        std::vector<Component*> joining;
    };
    void runStarts();
    void runFixedSteps();
    template <class Fn>
    void forEachHooked(HookList& list, Fn&& fn);
    /// A component that may run from now on joins the runnable lists of its hooks.
    void enlist(Component& component);
    /// Brings every runnable list up to date: joiners merged in, the no longer runnable dropped.
    void tidyRunnable();
    static bool runnable(const Component& component);
    void makeLive(Component& component);
    void makeDormant(Component& component);
    void processDestroyQueue();
    void destroyNow(GameObject& object);
    void destroyComponentNow(Component& component);
    void compactLists();
    void advanceLoads(float realSeconds);
    void switchScene(int buildIndex, const std::string& name, const SceneBuilder& builder);
    void unloadScene();
    bool requestLoad(int buildIndex, std::shared_ptr<SceneLoad> async);

    // First, so that it outlives every object that may hold one of its marks.
    MoveMarks moveMarks_;
    EngineConfig config_;
    Time time_;
    float listenerVolume_ = 1;
    double fixedAccumulator_ = 0;
    Log log_;
    Random random_;
    Scheduler scheduler_;
    BuildList buildList_;
    std::unique_ptr<Scene> scene_;
    std::vector<SubsystemEntry> subsystems_;

    uint64_t creationSequence_ = 0;
    std::vector<Component*> allComponents_;
    HookList updateList_;
    HookList lateUpdateList_;
    HookList fixedUpdateList_;
    bool runnableChanged_ = false;  ///< a component joined or left the runnable since the last tidy
    HookList* passing_ = nullptr;   ///< the list a pass is going through, if any
    bool joinedDuringPass_ = false;
    std::vector<Component*> startQueue_;
    std::vector<Component*> startBatch_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    bool listsNeedCompaction_ = false;
    std::vector<PendingLoad> pendingLoads_;
    bool applicationPaused_ = false;
    int deferWakeDepth_ = 0;
    bool quitRequested_ = false;
    Platform* platform_ = nullptr;
    std::vector<std::shared_ptr<void>> statics_;
};

template <class T>
T& Component::statics() const {
    return engine().statics<T>();
}

}  // namespace tv
