#pragma once
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.hpp"

namespace tv {

/// The game's sounds, found by name ("horn", "music2", ...).
class ClipLibrary {
  public:
    /// Adds a clip, replacing one of the same name.
    void add(AudioClipPtr clip);
    /// The clip called `name`, or nullptr when there is none.
    AudioClipPtr find(std::string_view name) const;
    /// Every clip, in the order added.
    const std::vector<AudioClipPtr>& clips() const { return clips_; }
    size_t size() const { return clips_.size(); }

  private:
    std::vector<AudioClipPtr> clips_;
};

}  // namespace tv
