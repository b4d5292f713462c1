// Background music made from code: drums, bass, chord pads and a lead drawn from a seeded
// pattern. Each track is a seamless loop: notes that ring past the end wrap into the start.
#include <algorithm>
#include <array>
#include <string_view>

#include "platform/audio/synth.hpp"
#include "platform/audio/synth_dsp.hpp"

namespace tv {
namespace {

using dsp::kRate;

constexpr int kStepsPerBar = 16;
constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};
constexpr std::array<int, 7> kDorian = {0, 2, 3, 5, 7, 9, 10};

enum class LeadWave { Square, Saw, Soft };

// Everything that sets one track apart. Patterns are one bar of sixteenth steps:
// drums 'x' hit, 'g' ghost, '.' rest; bass 'x' root, 'o' octave up, '5' fifth, '-' hold, '.' rest.
struct TrackStyle {
    const char* name;
    uint64_t seed;
    float bpm;
    int bars;
    int rootMidi;
    std::array<int, 7> scale;
    std::array<int, 4> progression;  // scale degrees, one chord per bar
    bool sevenths;
    std::string_view kick, snare, hat, bass;
    float swing;      // 0..0.3 of a step: delay of the off sixteenths
    float padCutoff;  // Hz
    LeadWave lead;
    float leadDensity;  // chance of a note on a weak step, 0..1
    int leadFromBar;    // bars of intro before the lead comes in
};

constexpr std::array<TrackStyle, Synth::kMusicTracks> kTracks = {{
    // Bright synth-pop drive in A minor: four-to-the-floor and offbeat hats.
    {"music1",
     0x7A11,
     118.0f,
     20,
     57,
     kMinor,
     {0, 5, 2, 6},
     false,
     "x...x...x...x...",
     "....x.......x...",
     "..x...x...x...x.",
     "x.x.o.x.x.x.o.5.",
     0.0f,
     2200.0f,
     LeadWave::Square,
     0.35f,
     4},
    // Laid-back, swung groove in D dorian with seventh chords and a soft lead.
    {"music2",
     0x5E7E,
     92.0f,
     14,
     50,
     kDorian,
     {0, 3, 0, 4},
     true,
     "x.....x...x.....",
     "....x..g....x...",
     "x.x.x.x.x.x.x.x.",
     "x--.....5-.x-...",
     0.22f,
     1300.0f,
     LeadWave::Soft,
     0.25f,
     2},
    // Fast, hard race in E minor: pushing kicks, sixteenth hats, pumping octave bass, saw lead.
    {"music3",
     0xF457,
     150.0f,
     32,
     52,
     kMinor,
     {0, 0, 5, 6},
     false,
     "x...x...x...x.x.",
     "....x..g....x..g",
     "xxxxxxxxxxxxxxxx",
     "xoxoxoxoxoxoxo5o",
     0.0f,
     3200.0f,
     LeadWave::Saw,
     0.5f,
     4},
}};

// Where steps fall in the loop, in frames, with the style's swing.
class Grid {
  public:
    explicit Grid(const TrackStyle& style)
        : stepFrames_(60.0 / style.bpm / 4.0 * kRate),
          swingFrames_(style.swing * stepFrames_),
          length_(static_cast<int64_t>(std::llround(stepFrames_ * kStepsPerBar * style.bars))) {}
    int64_t stepStart(int step) const {
        const double swing = (step % 2 == 1) ? swingFrames_ : 0.0;
        return static_cast<int64_t>(std::llround(step * stepFrames_ + swing));
    }
    double stepFrames() const { return stepFrames_; }
    int64_t length() const { return length_; }

  private:
    double stepFrames_;
    double swingFrames_;
    int64_t length_;
};

int scaleNote(const TrackStyle& style, int degree) {
    const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    const int index = degree - octave * 7;
    return style.rootMidi + 12 * octave + style.scale[static_cast<size_t>(index)];
}

int chordDegreeOfBar(const TrackStyle& style, int bar) {
    return style.progression[static_cast<size_t>(bar) % style.progression.size()];
}

void stamp(std::vector<float>& track, int64_t start, const std::vector<float>& hit, float gain) {
    dsp::addWrapped(track, start, hit.data(), static_cast<int64_t>(hit.size()), gain);
}

// Notes are rendered into this scratch and then added to the track in one wrapped pass.
std::vector<float>& noteScratch(int64_t frames) {
    thread_local std::vector<float> scratch;
    scratch.assign(static_cast<size_t>(frames), 0.0f);
    return scratch;
}

// ------------------------------------------------------------------ drums

std::vector<float> makeKick(float punch) {
    std::vector<float> out(static_cast<size_t>(dsp::framesFor(0.35)));
    float phase = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) * dsp::kSecondsPerFrame;
        phase += (45.0f + 110.0f * punch * std::exp(-t / 0.03f)) / kRate;
        out[i] = dsp::fastSin(phase) * std::exp(-t / 0.11f);
    }
    dsp::fadeEdges(out, 0, 480);
    return out;
}

std::vector<float> makeSnare(dsp::Rng& rng) {
    std::vector<float> out(static_cast<size_t>(dsp::framesFor(0.22)));
    dsp::OnePole body;
    body.setCutoff(900.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) * dsp::kSecondsPerFrame;
        const float noise = rng.bipolar();
        const float crack = (noise - body.process(noise)) * std::exp(-t / 0.05f);
        out[i] = 0.7f * crack + 0.5f * dsp::fastSin(185.0f * t) * std::exp(-t / 0.04f);
    }
    dsp::fadeEdges(out, 0, 480);
    return out;
}

std::vector<float> makeHat(dsp::Rng& rng, float decay) {
    std::vector<float> out(static_cast<size_t>(dsp::framesFor(decay * 5.0f)));
    dsp::OnePole low;
    low.setCutoff(6000.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const float noise = rng.bipolar();
        out[i] =
            (noise - low.process(noise)) * std::exp(-static_cast<float>(i) * dsp::kSecondsPerFrame / decay);
    }
    dsp::fadeEdges(out, 0, 240);
    return out;
}

void renderDrums(std::vector<float>& track, const TrackStyle& style, const Grid& grid, dsp::Rng& rng) {
    const std::vector<float> kick = makeKick(style.bpm > 130.0f ? 1.2f : 1.0f);
    const std::vector<float> snare = makeSnare(rng);
    const std::vector<float> hat = makeHat(rng, 0.025f);
    const std::vector<float> openHat = makeHat(rng, 0.12f);
    for (int bar = 0; bar < style.bars; ++bar) {
        // The last bar of every four rolls into the next phrase with a snare fill.
        const bool fillBar = bar % 4 == 3;
        for (int s = 0; s < kStepsPerBar; ++s) {
            const int64_t at = grid.stepStart(bar * kStepsPerBar + s);
            const float accent = 0.85f + 0.15f * rng.unit();
            if (style.kick[s] == 'x')
                stamp(track, at, kick, 0.9f * accent);
            if (style.snare[s] == 'x')
                stamp(track, at, snare, 0.55f * accent);
            if (style.snare[s] == 'g')
                stamp(track, at, snare, 0.15f * accent);
            if (fillBar && s >= 12 && style.snare[s] == '.' && rng.chance(0.6f))
                stamp(track, at, snare, 0.3f * accent);
            if (style.hat[s] == 'x') {
                const bool open = s % 8 == 6 && rng.chance(0.3f);
                stamp(track, at, open ? openHat : hat, (s % 4 == 0 ? 0.22f : 0.16f) * accent);
            }
        }
    }
}

// ------------------------------------------------------------------ bass

int bassNoteFor(char symbol, int root) {
    if (symbol == 'o')
        return root + 12;
    if (symbol == '5')
        return root + 7;
    return root;
}

void renderBassNote(std::vector<float>& track, int64_t start, int64_t frames, int midi, bool square) {
    const float step = dsp::noteHz(static_cast<float>(midi)) / kRate;
    const float length = static_cast<float>(frames) / kRate;
    dsp::OnePole filter;
    float phase = 0.0f;
    std::vector<float>& note = noteScratch(frames);
    for (int64_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) * dsp::kSecondsPerFrame;
        if (i % 64 == 0)
            filter.setCutoff(220.0f + 1400.0f * std::exp(-t / 0.07f));
        const float wave = square ? dsp::squareBlep(phase, step) : dsp::sawBlep(phase, step);
        phase += step;
        if (phase >= 1.0f)
            phase -= 1.0f;
        note[static_cast<size_t>(i)] = 0.32f * filter.process(wave) * dsp::gate(t, length, 0.004f, 0.02f);
    }
    dsp::addWrapped(track, start, note.data(), frames);
}

void renderBass(std::vector<float>& track, const TrackStyle& style, const Grid& grid) {
    for (int bar = 0; bar < style.bars; ++bar) {
        const int root = scaleNote(style, chordDegreeOfBar(style, bar)) - 12;
        for (int s = 0; s < kStepsPerBar; ++s) {
            const char symbol = style.bass[s];
            if (symbol == '.' || symbol == '-')
                continue;
            int held = 1;
            while (s + held < kStepsPerBar && style.bass[s + held] == '-')
                ++held;
            const int firstStep = bar * kStepsPerBar + s;
            const int64_t start = grid.stepStart(firstStep);
            const auto frames = static_cast<int64_t>(grid.stepFrames() * held * 0.9);
            renderBassNote(track, start, frames, bassNoteFor(symbol, root), style.lead == LeadWave::Soft);
        }
    }
}

// ------------------------------------------------------------------ pads

// One bar of a chord with a soft attack and a tail that overlaps into the next bar. A chord
// sounds the same every time it comes round, so each is rendered once and stamped.
std::vector<float> renderPadBar(const TrackStyle& style, int degree, const Grid& grid) {
    const double barFrames = grid.stepFrames() * kStepsPerBar;
    const int length = static_cast<int>(barFrames + dsp::framesFor(0.25));
    const float noteLength = static_cast<float>(length) / kRate;
    std::vector<float> out(static_cast<size_t>(length), 0.0f);
    const int tones = style.sevenths ? 4 : 3;
    for (int tone = 0; tone < tones; ++tone) {
        const float hz = dsp::noteHz(static_cast<float>(scaleNote(style, degree + 2 * tone)));
        for (float detune : {0.996f, 1.004f}) {
            const float step = hz * detune / kRate;
            float phase = detune > 1.0f ? 0.5f : 0.0f;
            for (int i = 0; i < length; ++i) {
                out[i] += dsp::sawBlep(phase, step);
                phase += step;
                if (phase >= 1.0f)
                    phase -= 1.0f;
            }
        }
    }
    dsp::OnePole warm;
    warm.setCutoff(style.padCutoff);
    for (int i = 0; i < length; ++i) {
        const float envelope =
            dsp::gate(static_cast<float>(i) * dsp::kSecondsPerFrame, noteLength, 0.12f, 0.3f);
        out[i] = warm.process(out[i]) * envelope * 0.045f;
    }
    return out;
}

void renderPads(std::vector<float>& track, const TrackStyle& style, const Grid& grid) {
    std::array<std::vector<float>, 4> bars;
    for (size_t i = 0; i < bars.size(); ++i)
        bars[i] = renderPadBar(style, style.progression[i], grid);
    for (int bar = 0; bar < style.bars; ++bar) {
        stamp(track, grid.stepStart(bar * kStepsPerBar), bars[static_cast<size_t>(bar) % bars.size()], 1.0f);
    }
}

// ------------------------------------------------------------------ lead

struct LeadNote {
    int step;    // within the phrase
    int length;  // steps
    int degree;  // scale degree relative to the root
};

// A two-bar phrase: strong beats land on chord tones, the rest walks the scale.
std::vector<LeadNote> composePhrase(const TrackStyle& style, int firstBar, dsp::Rng& rng) {
    std::vector<LeadNote> phrase;
    int degree = 7 + 2 * rng.below(3);
    for (int s = 0; s < 2 * kStepsPerBar;) {
        const bool strong = s % 4 == 0;
        if (!rng.chance(strong ? 0.75f : style.leadDensity)) {
            ++s;
            continue;
        }
        const int chord = chordDegreeOfBar(style, firstBar + s / kStepsPerBar);
        if (strong) {
            degree = chord + 7 + 2 * rng.below(3);
        } else {
            degree = std::clamp(degree + rng.below(5) - 2, 4, 14);
        }
        const int length = std::min(1 + rng.below(strong ? 4 : 2), 2 * kStepsPerBar - s);
        phrase.push_back({s, length, degree});
        s += length;
    }
    return phrase;
}

float leadWave(LeadWave kind, float phase, float step) {
    switch (kind) {
        case LeadWave::Square:
            return 0.6f * dsp::squareBlep(phase, step);
        case LeadWave::Saw:
            return 0.5f * dsp::sawBlep(phase, step);
        case LeadWave::Soft:
            return dsp::fastSin(phase) + 0.2f * dsp::fastSin(2.0f * phase);
    }
    return 0.0f;
}

void renderLeadNote(std::vector<float>& track, const TrackStyle& style, int64_t start, int64_t frames,
                    int midi) {
    const float baseStep = dsp::noteHz(static_cast<float>(midi)) / kRate;
    const float length = static_cast<float>(frames) / kRate;
    dsp::OnePole filter;
    filter.setCutoff(style.lead == LeadWave::Soft ? 5000.0f : 3500.0f);
    float phase = 0.0f;
    std::vector<float>& note = noteScratch(frames);
    float step = baseStep;
    for (int64_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) * dsp::kSecondsPerFrame;
        // Vibrato creeps in on held notes only, as a player would do it; a 5.5 Hz wobble
        // needs no per-sample update.
        if (i % 16 == 0)
            step = baseStep * (1.0f + 0.004f * std::min(t / 0.3f, 1.0f) * dsp::fastSin(5.5f * t));
        const float wave = leadWave(style.lead, phase, step);
        phase += step;
        if (phase >= 1.0f)
            phase -= 1.0f;
        note[static_cast<size_t>(i)] = 0.16f * filter.process(wave) * dsp::gate(t, length, 0.006f, 0.05f);
    }
    dsp::addWrapped(track, start, note.data(), frames);
}

void renderLead(std::vector<float>& track, const TrackStyle& style, const Grid& grid, dsp::Rng& rng) {
    std::vector<LeadNote> phrase;
    for (int bar = style.leadFromBar; bar + 1 < style.bars; bar += 2) {
        // A new phrase every four bars, repeated once with its ending varied: a hook, not noodling.
        const bool answer = (bar - style.leadFromBar) % 4 == 2;
        if (!answer || phrase.empty()) {
            phrase = composePhrase(style, bar, rng);
        } else if (!phrase.empty()) {
            phrase.back().degree = chordDegreeOfBar(style, bar + 1) + 7;
        }
        for (const LeadNote& note : phrase) {
            const int64_t start = grid.stepStart(bar * kStepsPerBar + note.step);
            const auto frames = static_cast<int64_t>(grid.stepFrames() * note.length * 0.92);
            renderLeadNote(track, style, start, frames, scaleNote(style, note.degree));
        }
    }
}

std::vector<float> renderTrack(const TrackStyle& style) {
    const Grid grid(style);
    std::vector<float> track(static_cast<size_t>(grid.length()), 0.0f);
    dsp::Rng rng(style.seed);
    renderDrums(track, style, grid, rng);
    renderBass(track, style, grid);
    renderPads(track, style, grid);
    renderLead(track, style, grid, rng);
    dsp::normalize(track, 0.8f);
    return track;
}

const TrackStyle& trackStyle(int index) {
    return kTracks[static_cast<size_t>(std::clamp(index, 0, Synth::kMusicTracks - 1))];
}

}  // namespace

AudioClipPtr Synth::music(int index) {
    return makeAudioClip(trackStyle(index).name, musicSamples(index));
}

std::vector<float> Synth::musicSamples(int index) {
    return renderTrack(trackStyle(index));
}

int Synth::musicLength(int index) {
    return static_cast<int>(Grid(trackStyle(index)).length());
}

}  // namespace tv
