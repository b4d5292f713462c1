/*
 * Lists the clips by name and length, then fills in their samples on a worker thread that the
 * destructor stops between clips and joins.
 */
#include "platform/audio/background_synth.hpp"

#include <string>
#include <system_error>

#include "platform/audio/synth.hpp"

namespace tv {

BackgroundSynth::BackgroundSynth() {
    for (std::string_view name : Synth::names()) {
        auto clip = std::make_shared<AudioClip>(std::string(name), Synth::lengthOf(name));
        library_.add(clip);
        pending_.push_back(std::move(clip));
    }
    try {
        // Both lists are complete before the thread starts, so run() walks pending_ without a
        // lock.
        worker_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        run();  // no threads to be had: make them now, as the game always did
    }
}

BackgroundSynth::~BackgroundSynth() {
    stop_.store(true, std::memory_order_relaxed);
    if (worker_.joinable())
        worker_.join();
}

void BackgroundSynth::wait() {
    if (worker_.joinable())
        worker_.join();
}

void BackgroundSynth::run() {
    for (const std::shared_ptr<AudioClip>& clip : pending_) {
        if (stop_.load(std::memory_order_relaxed))
            return;
        clip->supplySamples(Synth::samples(clip->name()));
    }
    // Not reached when stop_ cuts the loop short, so done() stays false.
    done_.store(true, std::memory_order_release);
}

}  // namespace tv
