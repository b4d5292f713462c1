/*
 * Ties the mixer to an output backend, a clip library and the live sources of the scene. Each
 * frame onFrameBegin() collects ended voices and hands the backend the elapsed time; onFrameEnd()
 * then pushes the listener volume and the sources' fields to the mixer and reports drops. Sources
 * sit in an unordered array and remember their own index, so adding or removing one takes no
 * search. installAudio() must run before anything calls audio(), which would otherwise put in a
 * silent system that installAudio() then returns.
 */
#include "platform/audio/audio_system.hpp"

#include <string>

#include "platform/audio/audio_source.hpp"
#include "platform/audio/background_synth.hpp"
#include "platform/audio/sdl_audio_backend.hpp"
#include "platform/audio/silent_audio_backend.hpp"
#include "platform/audio/synth.hpp"
#include "platform/core/engine.hpp"

namespace tv {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, ClipLibrary clips)
    : mixer_(std::make_unique<Mixer>()),
      backend_(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()),
      clips_(std::move(clips)) {
    backend_->start(*mixer_);
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, std::unique_ptr<BackgroundSynth> synth)
    : AudioSystem(std::move(backend), synth ? synth->library() : ClipLibrary{}) {
    // The copied library shares its clips with the worker, so samples made later show up here.
    // Keeping the synthesizer keeps the worker going, as its destructor stops it.
    synth_ = std::move(synth);
}

AudioSystem::~AudioSystem() {
    // A source that outlives the system must look unregistered, or registerSource() on a later one
    // would skip it.
    for (AudioSource* source : sources_)
        source->registryIndex = static_cast<size_t>(-1);
    // The device thread must let go of the mixer before the mixer goes.
    backend_->stop();
}

AudioClipPtr AudioSystem::clip(std::string_view name) {
    if (AudioClipPtr found = clips_.find(name))
        return found;
    // Made on the calling thread and kept, so each name costs this once; a name that yields no
    // clip is not remembered and is tried again.
    AudioClipPtr made = Synth::make(name);
    if (made)
        clips_.add(made);
    return made;
}

void AudioSystem::onFrameBegin(Engine& engine) {
    mixer_->update();
    backend_->advance(engine.time().unscaledDeltaTime);
}

void AudioSystem::onFrameEnd(Engine& engine) {
    mixer_->setListenerVolume(engine.listenerVolume());
    for (AudioSource* source : sources_)
        source->syncVoice(*mixer_);
    mixer_->update();
    reportDroppedVoices(engine);
}

void AudioSystem::registerSource(AudioSource& source) {
    if (source.registryIndex != static_cast<size_t>(-1))
        return;
    source.registryIndex = sources_.size();
    sources_.push_back(&source);
}

void AudioSystem::unregisterSource(AudioSource& source) {
    const size_t index = source.registryIndex;
    if (index >= sources_.size() || sources_[index] != &source)
        return;
    // The last source fills the gap: removing A from A, B, C leaves C, B. If the source is itself
    // the last, this rewrites its own index, so the reset to -1 must stay at the end.
    sources_[index] = sources_.back();
    sources_[index]->registryIndex = index;
    sources_.pop_back();
    source.registryIndex = static_cast<size_t>(-1);
}

void AudioSystem::reportDroppedVoices(Engine& engine) {
    const uint64_t dropped = mixer_->stats().droppedVoices;
    // One line per drop; the log folds a run of them into a count.
    for (; reportedDrops_ < dropped; ++reportedDrops_) {
        engine.log().warning("audio: every voice is busy with a looping sound; a sound was dropped");
    }
}

AudioSystem& installAudio(Engine& engine, AudioOutput output) {
    if (auto* existing = engine.findSubsystem<AudioSystem>())
        return *existing;
    std::unique_ptr<AudioBackend> backend;
    if (output == AudioOutput::Device) {
        backend = std::make_unique<SdlAudioBackend>(
            [&log = engine.log()](std::string_view line) { log.warning(line); });
    } else {
        backend = std::make_unique<SilentAudioBackend>();
    }
    if (output == AudioOutput::Silent) {
        AudioSystem& system =
            engine.addSubsystem(std::make_unique<AudioSystem>(std::move(backend), Synth::buildStandIns()));
        engine.log().info("audio: " + std::to_string(system.clips().size()) + " sounds, output silent");
        return system;
    }
    AudioSystem& system = engine.addSubsystem(
        std::make_unique<AudioSystem>(std::move(backend), std::make_unique<BackgroundSynth>()));
    engine.log().info("audio: " + std::to_string(system.clips().size()) + " sounds being made, output " +
                      std::string(system.backend().name()));
    return system;
}

AudioSystem& audio(Engine& engine) {
    if (auto* existing = engine.findSubsystem<AudioSystem>())
        return *existing;
    return engine.addSubsystem(std::make_unique<AudioSystem>(std::make_unique<SilentAudioBackend>()));
}

}  // namespace tv
