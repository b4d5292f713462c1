/*
 * Plays a clip through the shared mixer and keeps the handle of its main voice. play() resolves
 * the clip by name and starts that voice, pause and unPause act on it, and syncVoice copies the
 * current volume, pitch and loop to it; a changed clip name is heard only from the next fresh
 * play. One-shots share the source's owner tag but not its handle, so stopping or disabling the
 * source reaches them while pausing does not.
 */
#include "platform/audio/audio_source.hpp"

#include <algorithm>

#include "platform/audio/audio_system.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace tv {

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch);
    t.field("loop", &AudioSource::loop).field("playOnAwake", &AudioSource::playOnAwake);
    t.op("play", &AudioSource::play).op("pause", &AudioSource::pause).op("unPause", &AudioSource::unPause);
    t.op("stop", &AudioSource::stop);
}

void AudioSource::setClip(AudioClipPtr newClip) {
    asset_ = std::move(newClip);
    clip = asset_ ? asset_->name() : std::string();
    warnedNoClip_ = false;
}

AudioClipPtr AudioSource::clipAsset() {
    if (clip.empty())
        return nullptr;
    // The name is the truth (scene data and scenarios set it); the pointer only caches it.
    if (!asset_ || asset_->name() != clip)
        asset_ = system().clip(clip);
    return asset_;
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        log().warning("audio: cannot play the switched-off source on '" + gameObject().path() + "'");
        return;
    }
    Mixer& mixer = system().mixer();
    // Playing a paused source resumes the same voice where it stood; the clip is not looked up
    // again, even if its name has changed.
    if (paused_ && mixer.isActive(voice_)) {
        unPause();
        return;
    }
    const AudioClipPtr asset = clipAsset();
    if (!asset) {
        if (!warnedNoClip_)
            log().warning("audio: no clip \"" + clip + "\" for the source on '" + gameObject().path() + "'");
        // Warns once, so repeated calls do not flood the log; setClip re-arms the warning.
        // Returning here leaves an earlier voice playing.
        warnedNoClip_ = true;
        return;
    }
    if (owner_ == 0)
        owner_ = system().newOwnerTag();
    // Only the previous main voice is replaced; one-shots under the same owner tag play on.
    mixer.stop(voice_);
    voice_ = mixer.play(asset, {.volume = volume, .pitch = pitch, .loop = loop, .owner = owner_});
    paused_ = false;
}

void AudioSource::pause() {
    AudioSystem* audio = existingSystem();
    if (!audio || paused_ || !audio->mixer().isActive(voice_))
        return;
    audio->mixer().setPaused(voice_, true);
    paused_ = true;
}

void AudioSource::unPause() {
    AudioSystem* audio = existingSystem();
    if (!audio || !paused_)
        return;
    audio->mixer().setPaused(voice_, false);
    paused_ = false;
}

void AudioSource::stop() {
    silence();
}

void AudioSource::playOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled())
        return;
    if (owner_ == 0)
        owner_ = system().newOwnerTag();
    // The scale can only lower the volume: 0.5 with a scale of 2 stays 0.5. The result is fixed at
    // the start, since the voice handle is not kept for syncVoice.
    const float gain = volume * std::clamp(volumeScale, 0.0f, 1.0f);
    system().mixer().play(std::move(oneShot),
                          {.volume = gain, .pitch = pitch, .oneShot = true, .owner = owner_});
}

bool AudioSource::isPlaying() const {
    const AudioSystem* audio = existingSystem();
    // A paused voice is still active in the mixer, so the flag has to be tested as well.
    return audio && !paused_ && audio->mixer().isActive(voice_);
}

void AudioSource::onEnable() {
    system().registerSource(*this);
    if (playOnAwake && !clip.empty())
        play();
}

void AudioSource::onDisable() {
    silence();
    if (AudioSystem* audio = existingSystem())
        audio->unregisterSource(*this);
}

void AudioSource::onDestroy() {
    onDisable();
}

void AudioSource::syncVoice(Mixer& mixer) {
    if (!voice_.valid())
        return;
    mixer.setVolume(voice_, volume);
    mixer.setPitch(voice_, pitch);
    mixer.setLoop(voice_, loop);
}

AudioSystem& AudioSource::system() {
    return audio(engine());
}

// May return null, unlike system(), so pausing, stopping and teardown cope with an absent audio
// system.
AudioSystem* AudioSource::existingSystem() const {
    return engine().findSubsystem<AudioSystem>();
}

void AudioSource::silence() {
    // A zero tag means this source has never started a voice, so there is nothing to stop.
    if (AudioSystem* audio = existingSystem(); audio && owner_ != 0)
        audio->mixer().stopOwner(owner_);
    voice_ = {};
    paused_ = false;
}

}  // namespace tv
