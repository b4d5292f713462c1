/*
 * Hands out table slots and recycles freed ones, with a generation count that tells an old handle
 * from the slot's new owner.
 */
#include "platform/core/handle.hpp"

namespace tv {

Handle HandleRegistry::add(void* object) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].object = object;
    return Handle{index, slots_[index].generation};
}

void HandleRegistry::remove(Handle handle) {
    if (handle.index >= slots_.size())
        return;
    Slot& slot = slots_[handle.index];
    // A second remove of the same handle stops here; otherwise its index would enter free_ twice
    // and two objects could share a slot.
    if (slot.generation != handle.generation)
        return;
    slot.object = nullptr;
    // Skip generation 0 on wrap-around: it means "no object".
    slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
    free_.push_back(handle.index);
}

}  // namespace tv
