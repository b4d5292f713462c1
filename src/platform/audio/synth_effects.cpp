// Sound effects made from code: oscillators, filtered noise and envelopes, each shaped by ear.
#include <algorithm>
#include <array>
#include <string>
#include <system_error>
#include <thread>

#include "platform/audio/synth.hpp"
#include "platform/audio/synth_dsp.hpp"

namespace tv {
namespace {

using dsp::fastSin;
using dsp::framesFor;
using dsp::kRate;

float secondsAt(int frame) {
    return static_cast<float>(frame) / kRate;
}

// Runs a low-pass over a loop as if it had been playing for a while, so the filter state at
// the end matches the state at the start and the loop has no seam.
void lowpassLoop(std::vector<float>& loop, float cutoffHz) {
    dsp::OnePole filter;
    filter.setCutoff(cutoffHz);
    for (float s : loop)
        filter.process(s);
    for (float& s : loop)
        s = filter.process(s);
}

// Crank rotation at 25 Hz with the firing pulses at twice that: a 0.48 s loop holds whole
// cycles of both, so every partial wraps cleanly.
std::vector<float> engineSamples() {
    constexpr float kCrankHz = 25.0f;
    const int length = framesFor(0.48);
    std::vector<float> out(static_cast<size_t>(length), 0.0f);
    dsp::Rng rng(0xE491E);
    for (int harmonic = 1; harmonic <= 40; ++harmonic) {
        // Firing harmonics (even) carry the note; the odd ones give the uneven, lumpy idle.
        const bool firing = harmonic % 2 == 0;
        const float amplitude = (firing ? 1.0f : 0.3f) / std::pow(static_cast<float>(harmonic) * 0.5f, 0.9f);
        const float phase = rng.unit();
        const float cyclesPerFrame = kCrankHz * static_cast<float>(harmonic) / kRate;
        for (int i = 0; i < length; ++i) {
            out[i] += amplitude * fastSin(phase + cyclesPerFrame * static_cast<float>(i));
        }
    }
    const int firingPeriod = length / 24;
    for (int pulse = 0; pulse < 24; ++pulse) {
        const float strength = 0.9f + 0.5f * rng.unit();
        for (int i = 0; i < firingPeriod; ++i) {
            dsp::addWrapped(out, pulse * firingPeriod + i,
                            strength * rng.bipolar() * std::exp(-secondsAt(i) / 0.004f));
        }
    }
    lowpassLoop(out, 1400.0f);
    dsp::normalize(out, 0.85f);
    return out;
}

// Two brassy tones a major third apart, the way car horns pair their two trumpets.
std::vector<float> hornSamples() {
    constexpr float kLength = 2.0f;
    const int length = framesFor(kLength);
    std::vector<float> out(static_cast<size_t>(length), 0.0f);
    const float tones[] = {370.0f, 466.2f};
    for (float tone : tones) {
        for (int harmonic = 1; harmonic <= 9; ++harmonic) {
            const float amplitude = 1.0f / static_cast<float>(harmonic);
            const float cyclesPerFrame = tone * static_cast<float>(harmonic) / kRate;
            for (int i = 0; i < length; ++i)
                out[i] += amplitude * fastSin(cyclesPerFrame * static_cast<float>(i));
        }
    }
    dsp::OnePole tone;
    tone.setCutoff(3200.0f);
    for (int i = 0; i < length; ++i) {
        const float driven = out[i] * 0.6f;
        const float saturated = driven / (1.0f + std::fabs(driven));
        out[i] = tone.process(saturated) * dsp::gate(secondsAt(i), kLength, 0.02f, 0.12f);
    }
    dsp::normalize(out, 0.85f);
    return out;
}

// Noise through a resonant band-pass that sweeps up fast and sinks slowly, over a low rumble.
std::vector<float> nitroSamples() {
    constexpr float kLength = 1.6f;
    const int length = framesFor(kLength);
    std::vector<float> out(static_cast<size_t>(length), 0.0f);
    dsp::Rng rng(0x417E0);
    dsp::Svf sweep;
    dsp::OnePole rumble;
    rumble.setCutoff(180.0f);
    for (int i = 0; i < length; ++i) {
        const float t = secondsAt(i);
        if (i % 32 == 0) {
            const float rise = std::min(t / 0.35f, 1.0f);
            const float fall = std::max(0.0f, (t - 0.35f) / (kLength - 0.35f));
            sweep.set(300.0f * std::pow(11.0f, rise) * std::pow(0.4f, fall), 0.55f);
        }
        const float noise = rng.bipolar();
        const float envelope = std::min(t / 0.06f, 1.0f) * dsp::gate(t, kLength, 0.001f, 0.7f);
        out[i] = (sweep.process(noise).band * 1.4f + rumble.process(noise) * 2.0f) * envelope;
    }
    dsp::normalize(out, 0.85f);
    return out;
}

void addMetalModes(std::vector<float>& out, dsp::Rng& rng) {
    struct Mode {
        float hz, decay;
    };
    const Mode modes[] = {{412.0f, 0.50f},  {937.0f, 0.35f},  {1310.0f, 0.45f}, {1877.0f, 0.25f},
                          {2583.0f, 0.20f}, {3371.0f, 0.15f}, {4540.0f, 0.10f}};
    for (size_t m = 0; m < std::size(modes); ++m) {
        const float amplitude = (0.4f + 0.6f * rng.unit()) / std::sqrt(static_cast<float>(m + 1)) * 0.35f;
        const float cyclesPerFrame = modes[m].hz / kRate;
        const int audible = std::min(static_cast<int>(out.size()), framesFor(modes[m].decay * 7.0f));
        for (int i = 0; i < audible; ++i) {
            out[i] += amplitude * std::exp(-secondsAt(i) / modes[m].decay) *
                      fastSin(cyclesPerFrame * static_cast<float>(i));
        }
    }
}

void addDebris(std::vector<float>& out, dsp::Rng& rng) {
    for (int tick = 0; tick < 7; ++tick) {
        const int start = framesFor(0.08 + 0.6 * rng.unit());
        const float amplitude = 0.2f + 0.3f * rng.unit();
        dsp::OnePole body;
        body.setCutoff(2500.0f);
        for (int i = 0; i < framesFor(0.03) && start + i < static_cast<int>(out.size()); ++i) {
            const float noise = rng.bipolar();
            out[start + i] += amplitude * (noise - body.process(noise)) * std::exp(-secondsAt(i) / 0.006f);
        }
    }
}

// A thump, a burst of noise and the ringing of bent panels, then bits falling off.
std::vector<float> crashSamples() {
    const int length = framesFor(1.4);
    std::vector<float> out(static_cast<size_t>(length), 0.0f);
    dsp::Rng rng(0xC2A54);
    dsp::OnePole impactTone;
    impactTone.setCutoff(4000.0f);
    float thumpPhase = 0.0f;
    for (int i = 0; i < length; ++i) {
        const float t = secondsAt(i);
        thumpPhase += (50.0f + 40.0f * std::exp(-t / 0.05f)) / kRate;
        out[i] += 0.9f * std::exp(-t / 0.12f) * fastSin(thumpPhase);
        out[i] += 0.8f * std::exp(-t / 0.03f) * impactTone.process(rng.bipolar());
    }
    addMetalModes(out, rng);
    addDebris(out, rng);
    dsp::normalize(out, 0.9f);
    dsp::fadeEdges(out, framesFor(0.001), framesFor(0.1));
    return out;
}

// A decaying sine blip with a touch of noise for the "tick" of the press.
void addBlip(std::vector<float>& out, int start, float hz, float decay, dsp::Rng& rng) {
    for (int i = 0; start + i < static_cast<int>(out.size()); ++i) {
        const float t = secondsAt(i);
        const float body = fastSin(hz * t) + 0.3f * fastSin(2.0f * hz * t);
        out[start + i] += std::exp(-t / decay) * body + 0.3f * std::exp(-t / 0.0015f) * rng.bipolar();
    }
}

std::vector<float> clickSamples() {
    std::vector<float> out(static_cast<size_t>(framesFor(0.06)), 0.0f);
    dsp::Rng rng(0xC11C);
    addBlip(out, 0, 1800.0f, 0.008f, rng);
    dsp::fadeEdges(out, 24, framesFor(0.005));
    dsp::normalize(out, 0.8f);
    return out;
}

// Two falling blips: "going back" sounds lower than "going on".
std::vector<float> backSamples() {
    std::vector<float> out(static_cast<size_t>(framesFor(0.09)), 0.0f);
    dsp::Rng rng(0xBAC4);
    addBlip(out, 0, 1200.0f, 0.010f, rng);
    addBlip(out, framesFor(0.035), 800.0f, 0.014f, rng);
    dsp::fadeEdges(out, 24, framesFor(0.005));
    dsp::normalize(out, 0.8f);
    return out;
}

std::vector<float> toneSamples(float hz, float length, float release, float peak) {
    const int frames = framesFor(length);
    std::vector<float> out(static_cast<size_t>(frames), 0.0f);
    for (int i = 0; i < frames; ++i) {
        const float t = secondsAt(i);
        const float body = fastSin(hz * t) + 0.15f * fastSin(2.0f * hz * t) + 0.05f * fastSin(3.0f * hz * t);
        out[i] = body * dsp::gate(t, length, 0.005f, release);
    }
    dsp::normalize(out, peak);
    return out;
}

// A5 for the count, an octave up and longer for the start, so "GO" is heard as different.
std::vector<float> beepSamples() {
    return toneSamples(880.0f, 0.25f, 0.04f, 0.7f);
}
std::vector<float> goSamples() {
    return toneSamples(1760.0f, 0.6f, 0.2f, 0.75f);
}

// The effects with their lengths, which must match what their makers produce (a test checks).
struct Effect {
    std::string_view name;
    double seconds;
    std::vector<float> (*samples)();
};
constexpr Effect kEffects[] = {{"engine", 0.48, &engineSamples}, {"horn", 2.0, &hornSamples},
                               {"nitro", 1.6, &nitroSamples},    {"crash", 1.4, &crashSamples},
                               {"click", 0.06, &clickSamples},   {"back", 0.09, &backSamples},
                               {"beep", 0.25, &beepSamples},     {"go", 0.6, &goSamples}};

const Effect* findEffect(std::string_view name) {
    for (const Effect& effect : kEffects)
        if (effect.name == name)
            return &effect;
    return nullptr;
}

int musicIndex(std::string_view name) {
    const auto& all = Synth::names();
    for (int track = 0; track < Synth::kMusicTracks; ++track)
        if (all[all.size() - Synth::kMusicTracks + static_cast<size_t>(track)] == name)
            return track;
    return -1;
}

AudioClipPtr effect(std::string_view name) {
    return makeAudioClip(std::string(name), findEffect(name)->samples());
}

}  // namespace

const std::array<std::string_view, 11>& Synth::names() {
    static constexpr std::array<std::string_view, 11> kNames = {
        "engine", "horn", "nitro", "crash", "click", "back", "beep", "go", "music1", "music2", "music3"};
    return kNames;
}

AudioClipPtr Synth::engine() {
    return effect("engine");
}
AudioClipPtr Synth::horn() {
    return effect("horn");
}
AudioClipPtr Synth::nitro() {
    return effect("nitro");
}
AudioClipPtr Synth::crash() {
    return effect("crash");
}
AudioClipPtr Synth::click() {
    return effect("click");
}
AudioClipPtr Synth::back() {
    return effect("back");
}
AudioClipPtr Synth::beep() {
    return effect("beep");
}
AudioClipPtr Synth::go() {
    return effect("go");
}

std::vector<float> Synth::samples(std::string_view name) {
    if (const Effect* e = findEffect(name))
        return e->samples();
    if (const int track = musicIndex(name); track >= 0)
        return musicSamples(track);
    return {};
}

AudioClipPtr Synth::make(std::string_view name) {
    if (findEffect(name) || musicIndex(name) >= 0)
        return makeAudioClip(std::string(name), samples(name));
    return nullptr;
}

int Synth::lengthOf(std::string_view name) {
    if (const Effect* e = findEffect(name))
        return framesFor(e->seconds);
    if (const int track = musicIndex(name); track >= 0)
        return musicLength(track);
    return -1;
}

ClipLibrary Synth::buildStandIns() {
    ClipLibrary library;
    for (std::string_view name : names())
        library.add(makeStandInClip(std::string(name), lengthOf(name)));
    return library;
}

ClipLibrary Synth::buildLibrary() {
    // The music is most of the work and the tracks do not depend on each other, so they render
    // beside the effects; on a machine that refuses threads they simply render in turn.
    std::array<AudioClipPtr, kMusicTracks> tracks;
    std::vector<std::thread> workers;
    for (int track = 0; track < kMusicTracks; ++track) {
        try {
            workers.emplace_back([&tracks, track] { tracks[static_cast<size_t>(track)] = music(track); });
        } catch (const std::system_error&) {
            tracks[static_cast<size_t>(track)] = music(track);
        }
    }
    ClipLibrary library;
    for (AudioClipPtr clip : {engine(), horn(), nitro(), crash(), click(), back(), beep(), go()}) {
        library.add(std::move(clip));
    }
    for (std::thread& worker : workers)
        worker.join();
    for (AudioClipPtr& track : tracks)
        library.add(std::move(track));
    return library;
}

}  // namespace tv
