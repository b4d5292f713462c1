/*
 * Mixes a fixed pool of voices, with the game thread and the audio thread each holding its own
 * record of every voice. Voice calls queue a command in a ring and note the change on the game
 * side; mix() or advance() applies the queued commands, moves the voices on and publishes ends and
 * positions through atomics. update() reads those ends, frees the slots and retries stops that
 * found the ring full. A slot's generation changes with every start, so ids and commands meant for
 * an earlier voice no longer match.
 */
#include "platform/audio/mixer.hpp"

#include <algorithm>
#include <cmath>

namespace tv {
namespace {

constexpr uint64_t kFixedOne = uint64_t{1} << 32;
constexpr float kFixedToFloat = 1.0f / 4294967296.0f;

// The lower pitch bound keeps the step above zero, so an unpaused voice always moves on; the upper
// one limits the products in skipVoice().
VoiceParams sanitized(VoiceParams params) {
    params.volume = std::clamp(params.volume, 0.0f, 1.0f);
    params.pitch = std::clamp(params.pitch, Mixer::kMinPitch, Mixer::kMaxPitch);
    return params;
}

// Clip frames per output frame in 32.32 fixed point: pitch 1.5 gives 0x180000000, one whole frame
// and half of the next.
uint64_t pitchToStep(float pitch) {
    return static_cast<uint64_t>(static_cast<double>(pitch) * static_cast<double>(kFixedOne));
}

// Wraps 0xffffffff to 1, as 0 is the mark of an invalid id.
uint32_t nextGeneration(uint32_t generation) {
    ++generation;
    return generation == 0 ? 1 : generation;
}

// Moves `value` toward `target` by at most `step`, landing exactly on it.
float approach(float value, float target, float step) {
    if (value < target)
        return std::min(value + step, target);
    return std::max(value - step, target);
}

// Linear below the knee, then rounds off toward ±1 with a continuous slope, so loud sums
// squash instead of wrapping or clicking against the converter's limit.
float softClip(float x) {
    const float magnitude = std::fabs(x);
    if (magnitude <= Mixer::kSoftClipKnee)
        return x;
    // With the knee at 0.8, an input of 1.2 is 2 headrooms over and comes out as 0.8 + 0.2 * 2 /
    // 3, about 0.933; larger inputs approach 1.
    const float headroom = 1.0f - Mixer::kSoftClipKnee;
    const float over = (magnitude - Mixer::kSoftClipKnee) / headroom;
    return std::copysign(Mixer::kSoftClipKnee + headroom * over / (1.0f + over), x);
}

}  // namespace

Mixer::Mixer() {
    for (auto& ended : endedGeneration_)
        ended.store(0, std::memory_order_relaxed);
    for (auto& position : position_)
        position.store(0, std::memory_order_relaxed);
}

// ---------------------------------------------------------------- game thread

VoiceId Mixer::play(AudioClipPtr clip, const VoiceParams& params) {
    if (!clip)
        return {};
    const VoiceParams safe = sanitized(params);
    const int slot = claimSlot();
    if (slot < 0) {
        ++stats_.droppedVoices;
        notify(VoiceEventKind::Dropped, {}, clip.get(), safe);
        return {};
    }
    SlotState& state = slots_[slot];
    const uint32_t generation = nextGeneration(state.generation);
    Command start{CommandType::Start, static_cast<uint32_t>(slot),
                  generation,         clip.get(),
                  safe.volume,        safe.pitch,
                  safe.loop,          safe.paused};
    // The slot is filled in only after the command is queued, so a full ring leaves it free with
    // its old generation. Until then the `clip` parameter keeps alive the clip that the command
    // points to.
    if (!push(start)) {
        ++stats_.droppedVoices;
        notify(VoiceEventKind::Dropped, {}, clip.get(), safe);
        return {};
    }
    state.generation = generation;
    state.clip = std::move(clip);
    state.params = safe;
    state.startOrder = ++startCounter_;
    state.inUse = true;
    state.stopPending = false;
    const VoiceId id{static_cast<uint32_t>(slot), generation};
    notify(VoiceEventKind::Started, id, state.clip.get(), safe);
    return id;
}

void Mixer::stop(VoiceId voice) {
    if (findSlot(voice))
        endSlot(static_cast<int>(voice.slot), VoiceEventKind::Stopped);
}

void Mixer::stopOwner(uint32_t owner) {
    if (owner == 0)
        return;
    for (int slot = 0; slot < kVoiceCount; ++slot) {
        const SlotState& state = slots_[slot];
        if (state.inUse && !state.stopPending && state.params.owner == owner) {
            endSlot(slot, VoiceEventKind::Stopped);
        }
    }
}

void Mixer::stopAll() {
    for (int slot = 0; slot < kVoiceCount; ++slot) {
        if (slots_[slot].inUse && !slots_[slot].stopPending)
            endSlot(slot, VoiceEventKind::Stopped);
    }
}

void Mixer::setPaused(VoiceId voice, bool paused) {
    SlotState* state = findSlot(voice);
    if (!state || state->params.paused == paused)
        return;
    // The record changes only if the command went out, so after a full ring the same call tries
    // again instead of returning early.
    if (push({CommandType::Pause, voice.slot, voice.generation, nullptr, 0.0f, 1.0f, paused})) {
        state->params.paused = paused;
    }
}

void Mixer::setVolume(VoiceId voice, float volume) {
    SlotState* state = findSlot(voice);
    if (!state)
        return;
    // Clamped before the comparison, so that setting 1.5 every frame matches the stored 1 and
    // queues nothing.
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (state->params.volume == volume)
        return;
    if (push({CommandType::Volume, voice.slot, voice.generation, nullptr, volume}))
        state->params.volume = volume;
}

void Mixer::setPitch(VoiceId voice, float pitch) {
    SlotState* state = findSlot(voice);
    if (!state)
        return;
    pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    if (state->params.pitch == pitch)
        return;
    if (push({CommandType::Pitch, voice.slot, voice.generation, nullptr, pitch}))
        state->params.pitch = pitch;
}

void Mixer::setLoop(VoiceId voice, bool loop) {
    SlotState* state = findSlot(voice);
    if (!state || state->params.loop == loop)
        return;
    if (push({CommandType::Loop, voice.slot, voice.generation, nullptr, 0.0f, 1.0f, loop})) {
        state->params.loop = loop;
    }
}

// Sees an end as soon as the audio thread publishes it, before update() collects the slot.
// findSlot() must come first, as it also checks the range of voice.slot.
bool Mixer::isActive(VoiceId voice) const {
    return findSlot(voice) &&
           endedGeneration_[voice.slot].load(std::memory_order_acquire) != voice.generation;
}

bool Mixer::isPaused(VoiceId voice) const {
    const SlotState* state = findSlot(voice);
    return state && isActive(voice) && state->params.paused;
}

int64_t Mixer::positionFrames(VoiceId voice) const {
    if (!isActive(voice))
        return -1;
    // One atomic holds generation and frame, so a position left by the slot's earlier voice can be
    // told apart: generation 3 at frame 480 is 3 << 32 | 480.
    const uint64_t packed = position_[voice.slot].load(std::memory_order_relaxed);
    // Not mixed yet: the voice still stands at its first frame.
    if (static_cast<uint32_t>(packed >> 32) != voice.generation)
        return 0;
    return static_cast<int64_t>(packed & 0xffffffffu);
}

int Mixer::activeVoiceCount() const {
    return static_cast<int>(
        std::count_if(slots_.begin(), slots_.end(), [](const SlotState& s) { return s.inUse; }));
}

void Mixer::setListenerVolume(float volume) {
    // Goes past the ring: a full ring cannot lose it, and only the latest value matters.
    listenerTarget_.store(std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed);
}

void Mixer::update() {
    releaseRetired();
    for (int slot = 0; slot < kVoiceCount; ++slot) {
        SlotState& state = slots_[slot];
        if (!state.inUse)
            continue;
        if (state.stopPending) {
            // Retries the stop; endSlot() sends no second event, since stopPending is already set.
            endSlot(slot, VoiceEventKind::Stopped);
        } else if (endedGeneration_[slot].load(std::memory_order_acquire) == state.generation) {
            // The audio thread dropped its pointer before publishing the end, so the clip may go.
            notify(VoiceEventKind::Ended, {static_cast<uint32_t>(slot), state.generation}, state.clip.get(),
                   state.params);
            state.clip.reset();
            state.inUse = false;
        }
    }
}

const Mixer::SlotState* Mixer::findSlot(VoiceId voice) const {
    if (!voice.valid() || voice.slot >= static_cast<uint32_t>(kVoiceCount))
        return nullptr;
    const SlotState& state = slots_[voice.slot];
    // A voice waiting for its stop counts as gone to callers, though its slot is still taken.
    return (state.inUse && !state.stopPending && state.generation == voice.generation) ? &state : nullptr;
}

Mixer::SlotState* Mixer::findSlot(VoiceId voice) {
    return const_cast<SlotState*>(static_cast<const Mixer*>(this)->findSlot(voice));
}

int Mixer::claimSlot() {
    for (int slot = 0; slot < kVoiceCount; ++slot) {
        if (!slots_[slot].inUse)
            return slot;
    }
    // Music and engine loops must never be cut by a burst of clicks, so only one-shots are
    // fair game, and the oldest of them has had the most of its say.
    const int victim = oldestOneShot();
    if (victim < 0)
        return -1;
    endSlot(victim, VoiceEventKind::Stolen);
    // Still in use means the stop did not fit in the ring; the audio thread may still read the old
    // clip, so the slot cannot be handed out.
    if (slots_[victim].inUse)
        return -1;
    ++stats_.stolenVoices;
    return victim;
}

int Mixer::oldestOneShot() const {
    int oldest = -1;
    for (int slot = 0; slot < kVoiceCount; ++slot) {
        const SlotState& state = slots_[slot];
        if (!state.inUse || state.stopPending || !state.params.oneShot)
            continue;
        if (oldest < 0 || state.startOrder < slots_[oldest].startOrder)
            oldest = slot;
    }
    return oldest;
}

bool Mixer::push(const Command& command) {
    AudioClipPtr none;
    return push(command, none);
}

bool Mixer::push(const Command& command, AudioClipPtr& retired) {
    // Releasing first keeps the parked-clip entry we are about to overwrite from being
    // released again later under its new occupant's sequence number.
    releaseRetired();
    if (writeCount_ - consumed_.load(std::memory_order_acquire) >= static_cast<uint64_t>(kCommandCapacity)) {
        ++stats_.droppedCommands;
        return false;
    }
    // Counts only grow and map into the ring by modulo: command 1030 lands in entry 6. The entry
    // must be written before published_ is stored, because that release store is what lets the
    // audio thread read the command.
    const size_t index = writeCount_ % kCommandCapacity;
    ring_[index] = command;
    retired_[index] = std::move(retired);
    ++writeCount_;
    published_.store(writeCount_, std::memory_order_release);
    return true;
}

void Mixer::endSlot(int slot, VoiceEventKind why) {
    SlotState& state = slots_[slot];
    if (!state.stopPending) {
        notify(why, {static_cast<uint32_t>(slot), state.generation}, state.clip.get(), state.params);
    }
    // On success push() takes the clip out of the slot and parks it with the command; on failure
    // it leaves the clip where it is. A queued stop frees the slot at once, since the ring applies
    // it before any later start.
    const Command stopCommand{CommandType::Stop, static_cast<uint32_t>(slot), state.generation};
    if (push(stopCommand, state.clip)) {
        state.inUse = false;
        state.stopPending = false;
    } else {
        // The ring is full: keep the clip and the slot until update() gets the stop through.
        state.stopPending = true;
    }
}

void Mixer::notify(VoiceEventKind kind, VoiceId voice, const AudioClip* clip, const VoiceParams& params) {
    if (observer_)
        observer_->onVoiceEvent({kind, voice, clip, params});
}

// The last reference to a clip can go here, which keeps freeing it off the audio thread. Entries
// whose command parked no clip are empty, and resetting them does nothing.
void Mixer::releaseRetired() {
    const uint64_t consumed = consumed_.load(std::memory_order_acquire);
    for (; releasedCount_ < consumed; ++releasedCount_)
        retired_[releasedCount_ % kCommandCapacity].reset();
}

// ---------------------------------------------------------------- audio thread

void Mixer::mix(float* out, int frames, int channels) noexcept {
    // Commands are applied even when there is nothing to write, so the ring still empties.
    drainCommands();
    if (!out || frames <= 0)
        return;
    channels = std::clamp(channels, 1, 8);
    for (int done = 0; done < frames;) {
        const int count = std::min(kBlockFrames, frames - done);
        std::fill_n(scratch_.begin(), count, 0.0f);
        for (int slot = 0; slot < kVoiceCount; ++slot) {
            if (voices_[slot].active)
                mixVoice(voices_[slot], slot, scratch_.data(), count);
        }
        writeOutput(scratch_.data(), out + static_cast<size_t>(done) * channels, count, channels);
        done += count;
    }
    publishPositions();
}

void Mixer::drainCommands() noexcept {
    // The acquire pairs with the release in push(), making the entries up to `published` readable.
    // consumed_ is written back only after they are applied, because the game thread then reuses
    // the entries and releases the parked clips.
    const uint64_t published = published_.load(std::memory_order_acquire);
    uint64_t consumed = consumed_.load(std::memory_order_relaxed);
    for (; consumed < published; ++consumed)
        apply(ring_[consumed % kCommandCapacity]);
    consumed_.store(consumed, std::memory_order_release);
}

void Mixer::apply(const Command& command) noexcept {
    LiveVoice& voice = voices_[command.slot];
    if (command.type == CommandType::Start) {
        voice.clip = command.clip;
        voice.length = static_cast<uint64_t>(command.clip->frames()) << 32;
        voice.position = 0;
        voice.step = pitchToStep(command.pitch);
        voice.generation = command.generation;
        // A new voice starts right at its gain with no ramp, so the attack of a sound is not
        // softened.
        voice.gain = voice.targetGain = command.value;
        voice.loop = command.flag;
        voice.paused = command.paused;
        voice.active = true;
        // An empty clip ends at once; if it stayed active, its zero length would make the loop
        // modulo divide by zero and lastFrame wrap around.
        if (voice.length == 0)
            finishVoice(voice, static_cast<int>(command.slot));
        return;
    }
    // A command can arrive after its voice ran out by itself; it must not touch the slot then.
    if (!voice.active || voice.generation != command.generation)
        return;
    switch (command.type) {
        case CommandType::Stop:
            // No end is published: the game thread has already given the voice up.
            voice.active = false;
            break;
        case CommandType::Pause:
            voice.paused = command.flag;
            break;
        case CommandType::Volume:
            voice.targetGain = command.value;
            break;
        case CommandType::Pitch:
            voice.step = pitchToStep(command.value);
            break;
        case CommandType::Loop:
            voice.loop = command.flag;
            break;
        case CommandType::Start:
            break;
    }
}

void Mixer::advance(int64_t frames) noexcept {
    drainCommands();
    if (frames <= 0)
        return;
    for (int slot = 0; slot < kVoiceCount; ++slot) {
        LiveVoice& voice = voices_[slot];
        if (voice.active && !voice.paused)
            skipVoice(voice, slot, frames);
    }
    // Ramps move 1 / kRampFrames a frame, so what follows a skip hears the gain they had reached.
    listenerGain_ = approach(listenerGain_, listenerTarget_.load(std::memory_order_relaxed),
                             static_cast<float>(frames) / kRampFrames);
    publishPositions();
}

void Mixer::skipVoice(LiveVoice& voice, int slot, int64_t frames) noexcept {
    // Worked out for the whole skip before the loop uses up `frames`: 32 frames move the gain by
    // up to 0.25.
    voice.gain = approach(voice.gain, voice.targetGain, static_cast<float>(frames) / kRampFrames);
    // In steps of a second or so, so that the fixed-point product cannot overflow at any pitch.
    constexpr int64_t kChunk = kAudioSampleRate;
    while (frames > 0) {
        const int64_t count = std::min(frames, kChunk);
        frames -= count;
        const uint64_t moved = voice.position + voice.step * static_cast<uint64_t>(count);
        if (moved < voice.length) {
            voice.position = moved;
        } else if (voice.loop) {
            // Modulo copes with several wraps in one chunk: a 100-frame loop at frame 90 moved on
            // by 230 stands at 320 % 100 = 20.
            voice.position = moved % voice.length;
        } else {
            voice.position = voice.length;
            finishVoice(voice, slot);
            return;
        }
    }
}

void Mixer::mixVoice(LiveVoice& voice, int slot, float* acc, int frames) noexcept {
    if (voice.paused)
        return;
    const float* samples = voice.clip->data();
    if (!samples) {
        skipVoice(voice, slot, frames);  // samples still being made: silence for now
        return;
    }
    const uint32_t lastFrame = static_cast<uint32_t>((voice.length >> 32) - 1);
    const float rampStep = 1.0f / kRampFrames;
    uint64_t position = voice.position;
    float gain = voice.gain;
    for (int i = 0; i < frames; ++i) {
        if (gain != voice.targetGain)
            gain = approach(gain, voice.targetGain, rampStep);
        // The upper 32 bits pick the frame, the lower 32 the way to the next: at 10.25, samples
        // 0.2 and 0.6 give 0.3.
        const uint32_t index = static_cast<uint32_t>(position >> 32);
        const float fraction = static_cast<float>(position & 0xffffffffu) * kFixedToFloat;
        const float current = samples[index];
        // Interpolating toward the start across the loop seam keeps wrapped pitch-shifted loops smooth.
        const float next = index < lastFrame ? samples[index + 1] : (voice.loop ? samples[0] : 0.0f);
        acc[i] += (current + (next - current) * fraction) * gain;
        position += voice.step;
        if (position < voice.length)
            continue;
        if (voice.loop) {
            // Keeps the fraction, so the loop does not drift, and holds even when one step is
            // longer than the clip.
            position %= voice.length;
        } else {
            voice.position = voice.length;
            finishVoice(voice, slot);
            return;
        }
    }
    voice.position = position;
    voice.gain = gain;
}

void Mixer::finishVoice(LiveVoice& voice, int slot) noexcept {
    voice.active = false;
    // This store comes last: once the game thread sees it, update() may free the clip, so callers
    // return without reading the samples again.
    endedGeneration_[slot].store(voice.generation, std::memory_order_release);
}

void Mixer::writeOutput(const float* acc, float* out, int frames, int channels) noexcept {
    const float target = listenerTarget_.load(std::memory_order_relaxed);
    const float rampStep = 1.0f / kRampFrames;
    for (int i = 0; i < frames; ++i) {
        if (listenerGain_ != target)
            listenerGain_ = approach(listenerGain_, target, rampStep);
        // The listener gain is applied before the curve, so a quiet listener also brings loud sums
        // below the knee.
        const float sample = softClip(acc[i] * listenerGain_);
        for (int c = 0; c < channels; ++c)
            out[i * channels + c] = sample;
    }
}

void Mixer::publishPositions() noexcept {
    for (int slot = 0; slot < kVoiceCount; ++slot) {
        const LiveVoice& voice = voices_[slot];
        if (!voice.active)
            continue;
        const uint64_t frame = voice.position >> 32;
        // Voices that ended keep their last value here, which positionFrames() hides behind
        // isActive().
        position_[slot].store(static_cast<uint64_t>(voice.generation) << 32 | frame,
                              std::memory_order_relaxed);
    }
}

}  // namespace tv
