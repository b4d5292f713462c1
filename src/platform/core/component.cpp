/*
 * Gives a component its delayed calls and its coroutines, and reaches engine services through the
 * owning object, so gameObject_ must be set first. Delayed calls are looked up in the type's
 * operation table and handed to the scheduler. Coroutines stay here: startRoutine() stores the
 * handle under an id, resumeRoutine() runs it to its next suspension, and the slot is freed when
 * the body finishes or is stopped.
 */
#include "platform/core/component.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace tv {

Component::~Component() {
    // A coroutine handle does not free its frame by itself, so routines still waiting are
    // destroyed here.
    for (auto& slot : routines_)
        if (slot.handle)
            slot.handle.destroy();
}

Scene& Component::scene() const {
    return gameObject_->scene();
}
Engine& Component::engine() const {
    return gameObject_->engine();
}
Log& Component::log() const {
    return engine().log();
}
Random& Component::random() const {
    return engine().random();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // Set before the engine is told, so isActiveAndEnabled() already reflects the new switch
    // during that call.
    enabled_ = enabled;
    engine().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_->activeInHierarchy();
}

Platform& Component::platform() const {
    return engine().platform();
}

void Component::destroy(float delay) {
    engine().destroyComponent(*this, delay);
}

void Component::invoke(std::string_view op, float delay) {
    invokeRepeating(op, delay, -1);
}

void Component::invokeRepeating(std::string_view op, float delay, float rate) {
    scheduleOperation(type().operation(op), "'" + std::string(op) + "'", delay, rate);
}

void Component::invokeMember(const MemberKey& member, float delay, float rate) {
    scheduleOperation(type().operation(member), "(a member missing from its table)", delay, rate);
}

void Component::scheduleOperation(const OperationInfo* info, std::string_view what, float delay, float rate) {
    if (!info || info->argument != ValueKind::None) {
        log().error(type().name() + " has no operation " + std::string(what) +
                    " without arguments to call later");
        return;
    }
    Engine& e = engine();
    e.scheduler().scheduleCall(*this, *info, e.time().time, e.time().frameCount, delay, rate);
}

void Component::cancelMember(const MemberKey& member) {
    if (const OperationInfo* info = type().operation(member))
        engine().scheduler().cancelCalls(*this, *info);
}

void Component::cancelInvoke() {
    // Moving the epoch on is the whole cancellation here; the overload for one operation asks the
    // scheduler instead.
    ++callEpoch_;
}

void Component::cancelInvoke(std::string_view op) {
    if (const OperationInfo* info = type().operation(op))
        engine().scheduler().cancelCalls(*this, *info);
}

bool Component::callOperation(std::string_view op, const Value& argument) {
    const OperationInfo* info = type().operation(op);
    if (!info)
        return false;
    return info->call(*this, argument);
}

void Component::startRoutine(Routine routine) {
    // After release() this function owns the frame, so each later path must destroy it or store
    // it.
    Routine::HandleType handle = routine.release();
    if (!handle)
        return;
    if (!isActiveAndEnabled()) {
        // Like a switched-off component, an inactive one runs no routines.
        log().warning(type().name() + " cannot start a routine while it is inactive");
        handle.destroy();
        return;
    }
    const uint32_t id = nextRoutineId_++;
    handle.promise().owner = this;
    handle.promise().id = id;
    // Stored before the first resume, because resumeRoutine() looks the slot up by id.
    routines_.push_back({id, handle});
    resumeRoutine(id);
}

void Component::resumeRoutine(uint32_t id) {
    auto find = [this, id] {
        return std::find_if(routines_.begin(), routines_.end(),
                            [id](const RoutineSlot& s) { return s.id == id; });
    };
    auto it = find();
    if (it == routines_.end() || it->stopped)
        return;
    Routine::HandleType handle = it->handle;
    running_.push_back(id);
    handle.resume();
    running_.pop_back();
    // Search again: the body may have started or stopped routines, which can move the slots. If
    // routine 1 starts routine 2, running_ holds 1, 2 and the push may reallocate routines_.
    it = find();
    if (it != routines_.end() && (it->stopped || handle.done())) {
        handle.destroy();
        routines_.erase(it);
    }
}

bool Component::isRunning(uint32_t id) const {
    return std::find(running_.begin(), running_.end(), id) != running_.end();
}

std::size_t Component::routineCount() const {
    // A routine marked as stopped no longer counts, even while its frame is still executing.
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const RoutineSlot& s) { return !s.stopped; }));
}

void Component::stopAllRoutines() {
    // A routine that is executing right now (it stopped itself, or switched off its own object)
    // cannot be freed under its own feet: it is marked and freed when it suspends.
    for (auto& slot : routines_) {
        if (isRunning(slot.id)) {
            slot.stopped = true;
        } else {
            slot.handle.destroy();
            slot.handle = {};
        }
    }
    // Marked slots keep their handle and survive this erase. With routines 1, 2 and 3 and only 2
    // running, 1 and 3 go now and resumeRoutine() frees 2.
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const RoutineSlot& s) { return !s.handle; }),
        routines_.end());
}

}  // namespace tv
