#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/handle.hpp"

namespace tv {

class Component;
class GameObject;
struct OperationInfo;

/// Timed work in game time: delayed and repeating calls of named operations, routine
/// wake-ups and delayed destruction. One binary heap, so many pending entries stay cheap;
/// entries of a destroyed or cancelled component are dropped when they come due.
class Scheduler {
  public:
    /// Calls `op` on `target` after `delay` seconds; with `repeat` > 0, then every `repeat` seconds.
    void scheduleCall(Component& target, const OperationInfo& op, double now, uint64_t frame, float delay,
                      float repeat = -1);
    /// Resumes routine `routineId` of `target` after `delay` seconds (0: next frame).
    void scheduleResume(Component& target, uint32_t routineId, double now, uint64_t frame, float delay);
    /// Destroys `target` after `delay` seconds.
    void scheduleDestroy(GameObject& target, double now, uint64_t frame, float delay);
    /// Removes component `target` from its object after `delay` seconds.
    void scheduleDestroy(Component& target, double now, uint64_t frame, float delay);
    /// Drops pending calls of one operation of `target` (all calls: bump the component's epoch instead).
    void cancelCalls(const Component& target, const OperationInfo& op);

    /// Runs everything due at game time `now`. Entries made during this frame wait for the next one,
    /// so a zero delay means "next frame" and a call cannot starve the pass by rescheduling itself.
    void run(double now, uint64_t frame);

    std::size_t pendingCount() const { return heap_.size(); }
    void clear() { heap_.clear(); }

  private:
    enum class Kind : uint8_t { Call, Resume, Destroy, DestroyComponent };
    struct Entry {
        double due;
        uint64_t sequence;
        uint64_t frame;  ///< frame in which it was (re)scheduled
        Handle target;
        const OperationInfo* op;
        float repeat;
        uint32_t routineId;
        uint32_t epoch;  ///< the component's cancel epoch when scheduled
        Kind kind;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
        }
    };
    void push(Entry entry);
    void dispatch(Entry& entry, double now, uint64_t frame);

    std::vector<Entry> heap_;
    std::vector<Entry> deferred_;
    uint64_t nextSequence_ = 0;
};

}  // namespace tv
