/*
 * Runs one scene at a time through a single-threaded frame loop and carries its components from
 * creation to destruction. Once awake and enabled, a component waits in a start queue; after its
 * start it enters the list of each frame hook it has. State flags such as `live_` and `destroyed_`
 * change at once, while the lists of plain pointers catch up later, so each pass checks the flags
 * again before calling a hook. A frame moves the clock, runs starts, fixed steps, updates, delayed
 * calls and late updates, and only then destroys objects and switches scenes.
 */
#include "platform/core/engine.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/core/game_object.hpp"

namespace tv {

// The initialisers lean on the declaration order in the class: `config_` and `time_` come before
// `log_` and `random_`, so the log gets the address of a clock that already exists and the seed is
// read from the stored config.
Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      log_(&time_.time),
      random_(config_.seed),
      scene_(std::make_unique<Scene>(*this, "", -1)) {
    log_.setEcho(config_.echoLog);
}

Engine::~Engine() {
    // Runs the onDisable and onDestroy hooks while the subsystems and the scene still exist, since
    // the hooks may reach for them.
    unloadScene();
    // Subsystems go before the scene objects they might refer to are gone for good.
    subsystems_.clear();
    scene_.reset();
}

// Slot numbers are shared by all engines in the process: staticsSlot<T>() draws one per type and
// keeps it. Each engine then grows its own `statics_` to fit, so a type with slot 5 makes an empty
// table six entries long, with the unused ones null.
std::size_t Engine::nextStaticsSlot() {
    static std::size_t next = 0;
    return next++;
}

Platform& Engine::platform() const {
    if (!platform_) {
        std::fputs("engine: no platform was set up for this engine (installPlatform)\n", stderr);
        std::abort();
    }
    return *platform_;
}

void Engine::setTimeScale(float scale) {
    time_.timeScale = std::max(0.0f, scale);
}

void Engine::setListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

// ---- scenes ------------------------------------------------------------------------------

bool Engine::loadScene(std::string_view name) {
    const int index = buildList_.indexOf(name);
    if (index < 0) {
        log_.error("cannot load scene '" + std::string(name) + "': it is not in the build list");
        return false;
    }
    return requestLoad(index, nullptr);
}

bool Engine::loadScene(int buildIndex) {
    return requestLoad(buildIndex, nullptr);
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(std::string_view name) {
    const int index = buildList_.indexOf(name);
    if (index < 0) {
        log_.error("cannot load scene '" + std::string(name) + "': it is not in the build list");
        return nullptr;
    }
    return loadSceneAsync(index);
}

// The queue and the caller share the handle, so a caller that drops it does not stop the load. A
// refused request gives null, which callers must check for.
std::shared_ptr<SceneLoad> Engine::loadSceneAsync(int buildIndex) {
    auto load = std::make_shared<SceneLoad>();
    load->buildIndex = buildIndex;
    if (!requestLoad(buildIndex, load))
        return nullptr;
    return load;
}

bool Engine::requestLoad(int buildIndex, std::shared_ptr<SceneLoad> async) {
    if (!buildList_.contains(buildIndex)) {
        log_.error("cannot load scene " + std::to_string(buildIndex) +
                   ": there is no scene with that build index");
        return false;
    }
    // The index has been checked by now, and advanceLoads relies on that when it looks up the name
    // and builder. A null `async` is what marks a plain load there.
    pendingLoads_.push_back({buildIndex, std::move(async), config_.backgroundLoadSeconds});
    return true;
}

bool Engine::loadSceneNow(int buildIndex) {
    if (!buildList_.contains(buildIndex)) {
        log_.error("cannot load scene " + std::to_string(buildIndex) +
                   ": there is no scene with that build index");
        return false;
    }
    switchScene(buildIndex, buildList_.nameOf(buildIndex), buildList_.builderOf(buildIndex));
    return true;
}

bool Engine::loadSceneNow(std::string_view name) {
    const int index = buildList_.indexOf(name);
    if (index < 0) {
        log_.error("cannot load scene '" + std::string(name) + "': it is not in the build list");
        return false;
    }
    return loadSceneNow(index);
}

void Engine::loadSceneNow(std::string name, const SceneBuilder& builder) {
    switchScene(-1, name, builder);
}

// Called last in runFrame, when no hook pass is running, so replacing the scene cannot pull
// components out from under one.
void Engine::advanceLoads(float realSeconds) {
    if (pendingLoads_.empty())
        return;
    // A plain load replaces the scene at the end of the frame in which it was asked for; the last
    // request wins and any background load still waiting is dropped with the old scene.
    for (auto it = pendingLoads_.rbegin(); it != pendingLoads_.rend(); ++it) {
        // Searching from the back finds the newest plain load, even when background loads were
        // queued after it. With plain 2, background 3, plain 5 queued, scene 5 is built, 3 is
        // marked cancelled and 2 is forgotten.
        if (it->async)
            continue;
        const int index = it->buildIndex;
        for (auto& pending : pendingLoads_)
            if (pending.async)
                pending.async->cancelled = true;
        // Emptied before the switch, so that a load requested by the new scene's own awake hooks
        // stays queued. The index was copied out because clearing ends the iterator.
        pendingLoads_.clear();
        switchScene(index, buildList_.nameOf(index), buildList_.builderOf(index));
        return;
    }
    // Background loads finish one after the other.
    PendingLoad& load = pendingLoads_.front();
    load.readyAfter -= realSeconds;
    // The floor keeps the division defined when the configured load time is zero.
    const float total = std::max(config_.backgroundLoadSeconds, 1e-6f);
    // With 0.25 s configured and 0.15 s left, progress is 0.9 * (1 - 0.6) = 0.36. It stays at 0.9
    // while the load is ready but held.
    load.async->progress = std::clamp(0.9f * (1.0f - load.readyAfter / total), 0.0f, 0.9f);
    // Only the front entry counts down, so a held background load also holds up those behind it; a
    // plain load still gets past.
    if (load.readyAfter > 0 || !load.async->allowSceneActivation)
        return;
    load.async->progress = 1.0f;
    load.async->isDone = true;
    const int index = load.buildIndex;
    // `load` refers into the vector and ends with this erase, hence the copied index. Erasing
    // before the switch also keeps requests made by the new scene's hooks apart from this finished
    // one.
    pendingLoads_.erase(pendingLoads_.begin());
    switchScene(index, buildList_.nameOf(index), buildList_.builderOf(index));
}

void Engine::unloadScene() {
    if (!scene_)
        return;
    for (auto& entry : subsystems_)
        entry.subsystem->onSceneUnloading(*this, *scene_);
    // Everything goes dormant before the first onDestroy, so no component of the scene is still
    // live when another is torn down.
    for (Component* component : allComponents_)
        makeDormant(*component);
    for (Component* component : allComponents_) {
        // A component that never woke, such as one on an object that stayed inactive, gets no
        // onDestroy.
        if (component->awoken_ && !component->destroyed_)
            component->onDestroy();
        component->destroyed_ = true;
    }
    allComponents_.clear();
    for (HookList* list : {&updateList_, &lateUpdateList_, &fixedUpdateList_}) {
        list->runnable.clear();
        list->joining.clear();
    }
    runnableChanged_ = false;
    startQueue_.clear();
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    // Everything pending belongs to the old scene's objects.
    scheduler_.clear();
}

void Engine::switchScene(int buildIndex, const std::string& name, const SceneBuilder& builder) {
    // The old scene's hooks must run before `scene_` is reassigned, because the assignment frees
    // that scene.
    unloadScene();
    time_.sceneLoadTime = time_.time;
    scene_ = std::make_unique<Scene>(*this, name, buildIndex);
    if (builder) {
        // While the builder runs, new components are registered but not woken, so awake sees the
        // fields the builder sets after adding them. The deferral ends with this block, before the
        // roots are woken.
        WakeDeferral deferral(*this);
        builder(*scene_);
    }
    // A copy, as awake hooks may create further roots. Components added by then wake through
    // componentAdded, because the deferral is over.
    const std::vector<GameObject*> roots = scene_->roots();
    for (GameObject* root : roots)
        wakeSubtree(*root);
    for (auto& entry : subsystems_)
        entry.subsystem->onSceneLoaded(*this, *scene_);
}

// ---- components ----------------------------------------------------------------------------

void Engine::componentAdded(Component& component) {
    allComponents_.push_back(&component);
    // The mask is taken once, here; enlist goes by it from then on.
    component.hookMask_ = component.hooks();
    if (deferWakeDepth_ == 0)
        makeLive(component);
}

// Wakes an object's own components before its children's. Each child checks its own state again,
// so a parent that switches itself off in awake keeps its children asleep.
void Engine::wakeSubtree(GameObject& root) {
    if (deferWakeDepth_ > 0 || !root.activeInHierarchy() || root.destroyPending())
        return;
    // Copies: hooks may add components or children while we walk.
    const std::size_t count = root.components().size();
    std::vector<Component*> components;
    components.reserve(count);
    for (const auto& c : root.components())
        components.push_back(c.get());
    for (Component* c : components)
        makeLive(*c);
    const std::vector<GameObject*> children = root.children();
    for (GameObject* child : children)
        wakeSubtree(*child);
}

// Takes a component through awake (once), onEnable (each time it becomes live) and the queue for
// start (once). It can be called again at any point, since the flags skip what has been done.
void Engine::makeLive(Component& c) {
    if (c.destroyed_ || !c.gameObject_->activeInHierarchy() || c.gameObject_->destroyPending())
        return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
    }
    // Everything is checked again because awake may have disabled or destroyed the component,
    // switched its object off, or already made it live through a nested call.
    if (!c.enabled_ || c.live_ || c.destroyed_ || !c.gameObject_->activeInHierarchy())
        return;
    c.live_ = true;
    if (c.started_)
        enlist(c);  // switched on again
    c.onEnable();
    // `startQueued_` keeps a component that is switched off and on before its first start from
    // being queued twice.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
}

// Leaves the hook lists alone and only flags them for the next tidy, so it may be called in the
// middle of a pass. `live_` is cleared first, so a nested call from onDisable returns at once.
void Engine::makeDormant(Component& c) {
    if (!c.live_)
        return;
    c.live_ = false;
    runnableChanged_ = true;
    ++c.callEpoch_;
    c.stopAllRoutines();
    c.onDisable();
}

void Engine::activationChanged(const std::vector<Component*>& components, bool active) {
    for (Component* c : components) {
        if (active) {
            // Switching on waits for wakeSubtree while a deferral is in force; switching off takes
            // effect even then.
            if (deferWakeDepth_ == 0)
                makeLive(*c);
        } else {
            makeDormant(*c);
        }
    }
}

void Engine::componentEnabledChanged(Component& c) {
    if (c.enabled_) {
        if (deferWakeDepth_ == 0)
            makeLive(c);
    } else {
        makeDormant(c);
    }
}

void Engine::runStarts() {
    // A start hook may create components that queue themselves, and these start in a further round
    // of the same frame. Creation order therefore holds within a round, not across rounds.
    while (!startQueue_.empty()) {
        startBatch_.swap(startQueue_);
        startQueue_.clear();
        std::sort(startBatch_.begin(), startBatch_.end(), [](const Component* a, const Component* b) {
            return a->creationSequence_ < b->creationSequence_;
        });
        for (Component* c : startBatch_) {
            c->startQueued_ = false;
            // A component switched off before its first frame starts when it is switched on again.
            if (c->destroyed_ || c->started_ || !c->live_)
                continue;
            // Marked and enlisted before start runs, so a component that switches itself off and
            // on inside start is neither queued nor listed again.
            c->started_ = true;
            enlist(*c);
            c->start();
        }
        startBatch_.clear();
    }
}

bool Engine::runnable(const Component& c) {
    return c.live_ && c.started_ && !c.destroyed_;
}

void Engine::enlist(Component& c) {
    // One `enlisted_` flag covers all three lists. A component switched off and on between two
    // tidies still has its old entries, and adding it again would run its hooks twice per pass.
    if (c.enlisted_ || c.destroyed_ || !(c.hookMask_ & (kHookUpdate | kHookLateUpdate | kHookFixedUpdate)))
        return;
    c.enlisted_ = true;
    if (c.hookMask_ & kHookUpdate)
        updateList_.joining.push_back(&c);
    if (c.hookMask_ & kHookLateUpdate)
        lateUpdateList_.joining.push_back(&c);
    if (c.hookMask_ & kHookFixedUpdate)
        fixedUpdateList_.joining.push_back(&c);
    runnableChanged_ = true;
    if (passing_)
        joinedDuringPass_ = true;
}

void Engine::tidyRunnable() {
    if (!runnableChanged_)
        return;
    runnableChanged_ = false;
    const auto earlier = [](const Component* a, const Component* b) {
        return a->creationSequence_ < b->creationSequence_;
    };
    for (HookList* list : {&updateList_, &lateUpdateList_, &fixedUpdateList_}) {
        std::vector<Component*>& run = list->runnable;
        // The no longer runnable leave; the rest keep their order.
        std::size_t kept = 0;
        for (Component* c : run) {
            if (runnable(*c))
                run[kept++] = c;
            else
                c->enlisted_ = false;
        }
        run.resize(kept);
        // The joiners still runnable go in at their places, merged from the back.
        std::vector<Component*>& join = list->joining;
        std::size_t joined = 0;
        for (Component* c : join) {
            if (runnable(*c))
                join[joined++] = c;
            else
                c->enlisted_ = false;
        }
        join.resize(joined);
        if (join.empty())
            continue;
        std::sort(join.begin(), join.end(), earlier);
        run.resize(kept + joined);
        std::size_t from = kept, add = joined, to = kept + joined;
        // Filling from the back never overwrites an entry not yet moved. With run 2, 5, 9 and
        // joiners 4, 7, the slots are filled with 9, 7, 5, 4 from last to second; 2 is already in
        // place, so the loop may stop once the joiners run out.
        while (add > 0) {
            if (from > 0 && earlier(join[add - 1], run[from - 1]))
                run[--to] = run[--from];
            else
                run[--to] = join[--add];
        }
        join.clear();
    }
}

template <class Fn>
void Engine::forEachHooked(HookList& list, Fn&& fn) {
    tidyRunnable();
    // Components lie scattered over the heap, and a hook's first touch of one (and of its
    // object) would wait on memory: both are fetched a few components ahead.
    constexpr std::size_t kAhead = 4;
    std::vector<Component*>& run = list.runnable;
    passing_ = &list;
    // Only components that were runnable when the pass began, or came back during it, run: one
    // added now joins next frame, once started (hooks may add components, switch others on or
    // off, or destroy them).
    std::size_t i = 0;
    while (i < run.size()) {
        if (i + kAhead < run.size())
            __builtin_prefetch(run[i + kAhead]);
        // Reading `gameObject_` touches the component itself, which was prefetched two places
        // earlier; that is why the object is fetched at half the distance.
        if (i + kAhead / 2 < run.size())
            __builtin_prefetch(run[i + kAhead / 2]->gameObject_);
        Component* c = run[i++];
        // An earlier hook in this pass may have switched this component off or destroyed it, and
        // its entry stays until a tidy.
        if (!runnable(*c))
            continue;
        fn(*c);
        if (!joinedDuringPass_)
            continue;
        // A started component was switched back on: it runs in this pass too when it comes
        // later in creation order, as though it had been in the list all along.
        joinedDuringPass_ = false;
        const uint64_t at = c->creationSequence_;
        tidyRunnable();
        // The position is found again by creation number because the tidy may have shifted entries
        // or dropped the current one. If 3 switches 2 and 5 back on in the list 1, 3, 6, the list
        // becomes 1, 2, 3, 5, 6 and the pass goes on at 5; 2 waits for the next pass.
        const auto after = std::upper_bound(
            run.begin(), run.end(), at,
            [](uint64_t seq, const Component* other) { return seq < other->creationSequence_; });
        i = static_cast<std::size_t>(after - run.begin());
    }
    passing_ = nullptr;
    joinedDuringPass_ = false;
}

void Engine::runFixedSteps() {
    const float step = time_.fixedDeltaTime;
    // Game time left over is carried to the next frame: with a step of 0.02 and a frame of 0.05,
    // two steps run and 0.01 remains. The small tolerance lets a sum that rounding left just under
    // a step still count as one.
    fixedAccumulator_ += time_.deltaTime;
    if (fixedAccumulator_ + 1e-7 < step)
        return;
    const float frameDelta = time_.deltaTime;
    time_.inFixedStep = true;
    // Fixed hooks read the step as `deltaTime`; the frame's own value is put back afterwards for
    // update and late update.
    time_.deltaTime = step;
    while (fixedAccumulator_ + 1e-7 >= step) {
        fixedAccumulator_ -= step;
        time_.fixedTime += step;
        forEachHooked(fixedUpdateList_, [](Component& c) { c.fixedUpdate(); });
        for (auto& entry : subsystems_)
            entry.subsystem->onFixedStep(*this, step);
    }
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
}

// ---- the frame ---------------------------------------------------------------------------

void Engine::runFrame(float realSeconds) {
    realSeconds = std::max(0.0f, realSeconds);
    time_.unscaledDeltaTime = realSeconds;
    time_.realTime += realSeconds;
    // The cap is applied before the scale, and only to game time. With a maximum of 0.1 and a
    // scale of 0.5, a 2 s stall advances the game by 0.05 s, while the unscaled values record the
    // full 2 s.
    time_.deltaTime = std::min(realSeconds, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
    ++time_.frameCount;

    for (auto& entry : subsystems_)
        entry.subsystem->onFrameBegin(*this);
    // Starts come before the fixed steps and updates, so a component's start precedes its first
    // frame hook.
    runStarts();
    runFixedSteps();
    forEachHooked(updateList_, [](Component& c) { c.update(); });
    for (auto& entry : subsystems_)
        entry.subsystem->onAfterUpdate(*this);
    scheduler_.run(time_.time, time_.frameCount);
    forEachHooked(lateUpdateList_, [](Component& c) { c.lateUpdate(); });
    for (auto& entry : subsystems_)
        entry.subsystem->onFrameEnd(*this);
    processDestroyQueue();
    // Takes real seconds, so background loads go on getting ready while the time scale is 0.
    advanceLoads(realSeconds);
}

void Engine::runFor(float seconds, float frameSeconds) {
    if (frameSeconds <= 0)
        return;
    // Runs whole frames, so the last may overshoot: 0.1 s in frames of 0.04 takes three. The
    // tolerance avoids an extra frame caused by rounding.
    for (double elapsed = 0; elapsed + 1e-6 < seconds; elapsed += frameSeconds)
        runFrame(frameSeconds);
}

void Engine::setApplicationPaused(bool paused) {
    applicationPaused_ = paused;
    // A copy, because a pause hook may add components and so reallocate the original.
    const std::vector<Component*> components = allComponents_;
    for (Component* c : components)
        if (c->live_ && !c->destroyed_)
            c->onApplicationPause(paused);
}

// ---- destruction ---------------------------------------------------------------------------

void Engine::queueDestroy(GameObject& object) {
    if (object.destroyPending_)
        return;
    object.markDestroyPending();
    destroyQueue_.push_back(&object);
}

void Engine::queueDestroy(Component& component) {
    if (component.destroyed_)
        return;
    componentDestroyQueue_.push_back(&component);
}

void Engine::destroyComponent(Component& component, float delay) {
    if (component.destroyed_)
        return;
    if (delay > 0) {
        scheduler_.scheduleDestroy(component, time_.time, time_.frameCount, delay);
        return;
    }
    queueDestroy(component);
}

void Engine::processDestroyQueue() {
    // The queues are swapped into locals, so onDestroy hooks can queue more while this round works
    // on its own lists. The loop repeats until nothing is left, all within the same frame.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<GameObject*> objects;
        objects.swap(destroyQueue_);
        std::vector<Component*> components;
        components.swap(componentDestroyQueue_);

        std::vector<GameObject*> doomed;
        for (GameObject* root : objects) {
            // Subtrees first, so that a child queued on its own is not handled twice.
            auto collect = [&doomed](auto&& self, GameObject& o) -> void {
                doomed.push_back(&o);
                for (GameObject* child : o.children())
                    self(self, *child);
            };
            if (std::find(doomed.begin(), doomed.end(), root) == doomed.end())
                collect(collect, *root);
        }
        // The check above catches a child queued after its parent, but one queued before it is
        // collected twice, hence the unique step. Sorting is by address, so the order of onDestroy
        // between objects must not be relied on.
        std::sort(doomed.begin(), doomed.end());
        doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());

        for (Component* c : components)
            destroyComponentNow(*c);
        for (GameObject* o : doomed)
            for (const auto& c : o->components())
                makeDormant(*c);
        for (GameObject* o : doomed)
            for (const auto& c : o->components()) {
                if (c->awoken_ && !c->destroyed_)
                    c->onDestroy();
                c->destroyed_ = true;
            }
        for (GameObject* root : objects)
            root->detachFromParent();
        // Must come before components are erased from their owners below: the lists hold plain
        // pointers, and compactLists reads `destroyed_` through them.
        compactLists();
        for (Component* c : components) {
            auto& owned = c->gameObject_->components_;
            owned.erase(
                std::remove_if(owned.begin(), owned.end(), [c](const auto& p) { return p.get() == c; }),
                owned.end());
        }
        for (GameObject* o : doomed)
            scene_->forget(*o);
        scene_->compactObjects();
    }
}

// Runs the hooks and sets the flag but frees nothing; processDestroyQueue removes the component
// from its object later in the round.
void Engine::destroyComponentNow(Component& c) {
    if (c.destroyed_)
        return;
    scene_->contentsChanged();
    makeDormant(c);
    if (c.awoken_)
        c.onDestroy();
    c.destroyed_ = true;
}

// Removing entries keeps the rest in order, so the runnable lists stay sorted by creation.
// `startBatch_` is not among them because runStarts empties it before returning.
void Engine::compactLists() {
    auto gone = [](const Component* c) { return c->destroyed_; };
    for (std::vector<Component*>* list :
         {&allComponents_, &startQueue_, &updateList_.runnable, &updateList_.joining,
          &lateUpdateList_.runnable, &lateUpdateList_.joining, &fixedUpdateList_.runnable,
          &fixedUpdateList_.joining})
        list->erase(std::remove_if(list->begin(), list->end(), gone), list->end());
}

}  // namespace tv
