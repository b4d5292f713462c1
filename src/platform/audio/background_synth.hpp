#pragma once
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/clip_library.hpp"

namespace tv {

/// Makes the game's sounds on a worker thread while the game starts, so that the first frame
/// does not wait for them. The library it hands out at once holds every clip by name and
/// length; each clip's samples arrive as they are made, effects first, then the music. A clip
/// played before its samples are there sounds silent for as long as it plays.
class BackgroundSynth {
  public:
    BackgroundSynth();
    /// Lets the clip in hand finish, then stops; clips not reached stay silent.
    ~BackgroundSynth();
    BackgroundSynth(const BackgroundSynth&) = delete;
    BackgroundSynth& operator=(const BackgroundSynth&) = delete;

    /// Every clip, shared with the worker that fills them.
    const ClipLibrary& library() const { return library_; }
    /// True once every clip has its samples.
    bool done() const { return done_.load(std::memory_order_acquire); }
    /// Blocks until every clip has its samples (tests, tools).
    void wait();

  private:
    void run();

    std::vector<std::shared_ptr<AudioClip>> pending_;
    ClipLibrary library_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::thread worker_;
};

}  // namespace tv
