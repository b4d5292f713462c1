/*
 * Draws a track number on awake and later puts that clip on the audio source, which gets its clip
 * and volume even with sound off.
 */
#include "frontend/BackgroundMusic.hpp"

#include "platform/surface/platform.hpp"
#include "state/pref_keys.hpp"

namespace tv {

void BackgroundMusic::awake() {
    // The upper bound is exclusive.
    Counter = platform().random.range(0, 3);
}

void BackgroundMusic::CheckBackgroundMusi() {
    AudioSource* music = A1.get();
    if (!music)
        return;
    const std::string* tracks[] = {&otherClip1, &otherClip2, &otherClip3};
    music->setClip(platform().audio.clip(*tracks[Counter]));
    if (platform().store.getInt(keys::SoundControl) == 0)
        music->play();
    music->volume = kMusicVolume;
}

}  // namespace tv
