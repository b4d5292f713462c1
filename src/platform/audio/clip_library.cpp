/*
 * Keeps clips in a plain list searched front to back by name, each name at most once.
 */
#include "platform/audio/clip_library.hpp"

#include <algorithm>

namespace tv {

void ClipLibrary::add(AudioClipPtr clip) {
    // A null clip must stay out: both searches dereference the entries they visit.
    if (!clip)
        return;
    auto same = std::find_if(clips_.begin(), clips_.end(),
                             [&](const AudioClipPtr& c) { return c->name() == clip->name(); });
    if (same != clips_.end()) {
        *same = std::move(clip);
    } else {
        clips_.push_back(std::move(clip));
    }
}

AudioClipPtr ClipLibrary::find(std::string_view name) const {
    for (const AudioClipPtr& clip : clips_) {
        if (clip->name() == name)
            return clip;
    }
    return nullptr;
}

}  // namespace tv
