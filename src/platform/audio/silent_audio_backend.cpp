/*
 * Turns elapsed time into whole frames that push the mixer forward, and between start() and stop()
 * is the mixer's observer, logging the voice events it reports.
 */
#include "platform/audio/silent_audio_backend.hpp"

#include <algorithm>
#include <cmath>

namespace tv {

SilentAudioBackend::~SilentAudioBackend() {
    stop();
}

bool SilentAudioBackend::start(Mixer& mixer) {
    stop();
    mixer_ = &mixer;
    mixer_->setObserver(this);
    framesMixed_ = 0;
    pendingFrames_ = 0.0;
    return true;
}

void SilentAudioBackend::stop() {
    // The mixer must still be alive here, also when the destructor makes this call.
    if (mixer_)
        mixer_->setObserver(nullptr);
    mixer_ = nullptr;
}

void SilentAudioBackend::advance(double seconds) {
    // The negated test also rejects NaN.
    if (!mixer_ || !(seconds > 0.0))
        return;
    // Carry the fraction of a frame so that many short steps add up to exactly the right time.
    pendingFrames_ += seconds * kAudioSampleRate;
    // At 48 kHz, steps of 1/256 s are 187.5 frames each and yield 187, then 188.
    const auto frames = static_cast<int64_t>(std::floor(pendingFrames_));
    pendingFrames_ -= static_cast<double>(frames);
    // Counted before the mixer moves, so events raised during this step carry its end time.
    framesMixed_ += frames;
    if (!measurePeaks_) {
        mixer_->advance(frames);
        return;
    }
    float peak = 0.0f;
    for (int64_t done = 0; done < frames;) {
        // Mono output, so a block of kBlockFrames exactly fills scratch_.
        const int count = static_cast<int>(std::min<int64_t>(Mixer::kBlockFrames, frames - done));
        mixer_->mix(scratch_.data(), count, 1);
        for (int i = 0; i < count; ++i)
            peak = std::max(peak, std::fabs(scratch_[i]));
        done += count;
    }
    lastPeak_ = peak;
}

void SilentAudioBackend::onVoiceEvent(const VoiceEvent& event) {
    if (events_.size() >= kMaxEvents)
        events_.pop_front();
    events_.push_back({event.kind, event.clip ? event.clip->name() : std::string(), event.params.volume,
                       event.params.loop, event.params.oneShot, event.params.owner, elapsedSeconds()});
}

}  // namespace tv
