#include "platform/audio/sdl_audio_backend.hpp"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/audio/mixer.hpp"

namespace tv {
namespace {

// Drivers that accept a device but send the sound nowhere; treating them as "no device"
// makes headless machines behave the same whichever way they are configured.
bool isPretendDriver(const char* driver) {
    return driver == nullptr || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0;
}

}  // namespace

SdlAudioBackend::SdlAudioBackend(AudioLogSink log) : log_(std::move(log)) {}

SdlAudioBackend::~SdlAudioBackend() {
    stop();
}

bool SdlAudioBackend::start(Mixer& mixer) {
    stop();
    mixer_ = &mixer;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        fallBack(std::string("no audio driver (") + SDL_GetError() + ")");
        return true;
    }
    subsystemOpen_ = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    if (isPretendDriver(driver)) {
        fallBack(std::string("audio driver \"") + (driver ? driver : "none") + "\" has no real device");
        return true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kAudioSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = kDeviceBufferFrames;
    wanted.callback = &SdlAudioBackend::onDeviceCallback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts rate, format and layout if the hardware differs, so the
    // callback always sees the stereo float stream the mixer writes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        fallBack(std::string("no sound device (") + SDL_GetError() + ")");
        return true;
    }
    channels_ = obtained.channels;
    name_ = std::string("sdl:") + driver;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioBackend::stop() {
    if (device_ != 0) {
        // Closing waits for a running callback to return, so the mixer is free afterwards.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (subsystemOpen_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemOpen_ = false;
    }
    fallback_.stop();
    mixer_ = nullptr;
    name_ = "sdl";
}

void SdlAudioBackend::advance(double seconds) {
    if (device_ == 0)
        fallback_.advance(seconds);
}

void SdlAudioBackend::onDeviceCallback(void* user, uint8_t* stream, int bytes) {
    auto* self = static_cast<SdlAudioBackend*>(user);
    const int frames = bytes / static_cast<int>(sizeof(float) * self->channels_);
    self->mixer_->mix(reinterpret_cast<float*>(stream), frames, self->channels_);
}

void SdlAudioBackend::fallBack(const std::string& reason) {
    if (subsystemOpen_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemOpen_ = false;
    }
    const std::string line = "audio: " + reason + "; running silent";
    if (log_) {
        log_(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    fallback_.start(*mixer_);
    name_ = "sdl:silent";
}

}  // namespace tv
