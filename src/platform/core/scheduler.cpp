/*
 * Runs timed work from a binary heap ordered by due time, then by sequence number. The schedule
 * functions turn a delay into an absolute due time and push an entry stamped with the current
 * frame. Each pass of run pops what is due, sets aside entries made in this frame, and hands the
 * others to dispatch, which resolves the target's handle and acts by kind. Waiting routines use
 * the same heap through WaitSeconds.
 */
#include "platform/core/scheduler.hpp"

#include <algorithm>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/type_info.hpp"

namespace tv {

// Later compares in reverse, so the standard max-heap keeps the earliest entry at the front; equal
// due times run in the order they were scheduled.
void Scheduler::push(Entry entry) {
    heap_.push_back(entry);
    std::push_heap(heap_.begin(), heap_.end(), Later{});
}

// A negative delay counts as 0 and a negative repeat means a single call. The epoch is copied so
// that bumping it on the component later invalidates this entry.
void Scheduler::scheduleCall(Component& target, const OperationInfo& op, double now, uint64_t frame,
                             float delay, float repeat) {
    push({now + std::max(0.0f, delay), nextSequence_++, frame, target.handle(), &op, repeat, 0,
          target.callEpoch_, Kind::Call});
}

void Scheduler::scheduleResume(Component& target, uint32_t routineId, double now, uint64_t frame,
                               float delay) {
    push({now + std::max(0.0f, delay), nextSequence_++, frame, target.handle(), nullptr, -1, routineId, 0,
          Kind::Resume});
}

void Scheduler::scheduleDestroy(GameObject& target, double now, uint64_t frame, float delay) {
    push({now + std::max(0.0f, delay), nextSequence_++, frame, target.handle(), nullptr, -1, 0, 0,
          Kind::Destroy});
}

void Scheduler::scheduleDestroy(Component& target, double now, uint64_t frame, float delay) {
    push({now + std::max(0.0f, delay), nextSequence_++, frame, target.handle(), nullptr, -1, 0, 0,
          Kind::DestroyComponent});
}

void Scheduler::cancelCalls(const Component& target, const OperationInfo& op) {
    // Blanking the handle leaves due and sequence untouched, so the heap stays valid without a
    // rebuild. The entry still counts in pendingCount until it comes due.
    for (Entry& entry : heap_)
        if (entry.kind == Kind::Call && entry.target == target.handle() && entry.op == &op)
            entry.target = Handle{};
}

void Scheduler::run(double now, uint64_t frame) {
    deferred_.clear();
    while (!heap_.empty() && heap_.front().due <= now) {
        std::pop_heap(heap_.begin(), heap_.end(), Later{});
        // Work on a copy, since the dispatched call may push new entries and reallocate heap_.
        Entry entry = heap_.back();
        heap_.pop_back();
        // A zero-delay call made in frame 7 is held back by run for frame 7 and dispatched in
        // frame 8. Held entries return to the heap after the loop; pushed back at once, they would
        // be popped again endlessly.
        if (entry.frame >= frame) {
            deferred_.push_back(entry);
            continue;
        }
        dispatch(entry, now, frame);
    }
    for (const Entry& entry : deferred_)
        push(entry);
}

void Scheduler::dispatch(Entry& entry, double now, uint64_t frame) {
    void* target = HandleRegistry::instance().resolve(entry.target);
    if (!target)
        return;
    Object* object = static_cast<Object*>(target);
    switch (entry.kind) {
        case Kind::Call: {
            auto* component = static_cast<Component*>(object);
            if (component->destroyed_ || component->callEpoch_ != entry.epoch)
                return;
            entry.op->call(*component, Value{});
            // The operation may have moved the epoch, so the conditions are tested again before
            // repeating. The next time counts from the due time, not from now: due at 10.0 with
            // repeat 0.5 and run at 10.2, it is next due at 10.5, so lateness does not add up.
            if (entry.repeat >= 0 && !component->destroyed_ && component->callEpoch_ == entry.epoch &&
                HandleRegistry::instance().resolve(entry.target)) {
                // A repeat of 0 means "every frame"; the frame stamp keeps it out of this pass.
                entry.due = std::max(entry.due + entry.repeat, entry.repeat > 0 ? 0.0 : now);
                entry.frame = frame;
                entry.sequence = nextSequence_++;
                push(entry);
            }
            return;
        }
        case Kind::Resume:
            static_cast<Component*>(object)->resumeRoutine(entry.routineId);
            return;
        case Kind::Destroy:
            static_cast<GameObject*>(object)->destroy();
            return;
        case Kind::DestroyComponent:
            static_cast<Component*>(object)->destroy();
            return;
    }
}

// The promise's owner and id must be filled in before the routine reaches its first wait, as both
// are read here.
void WaitSeconds::await_suspend(Routine::HandleType handle) const {
    Component* owner = handle.promise().owner;
    Engine& engine = owner->engine();
    engine.scheduler().scheduleResume(*owner, handle.promise().id, engine.time().time,
                                      engine.time().frameCount, seconds);
}

}  // namespace tv
