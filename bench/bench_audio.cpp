// Audio: making every sound at start-up, and mixing one device buffer, each against its target and
// a plain baseline measured in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/mixer.hpp"
#include "platform/audio/synth.hpp"

namespace {

constexpr double kSynthTargetMs = 500.0;  // CPU for every clip together, all threads
constexpr int kVoices = 32;               // a busy race: music, eight engines, horns, crashes, clicks
constexpr int kBlockFrames = 512;         // one device buffer, about 10.7 ms
constexpr double kBlockMs = 1000.0 * kBlockFrames / tv::kAudioSampleRate;
// With the 10.7 ms buffer, 2% leaves about 0.21 ms of CPU for each mix call.
constexpr double kMixShareTarget = 0.02;  // of the buffer's own duration

// The library is built once, on the first call, and the total is kept in a function static, so
// later calls cost nothing.
size_t libraryFrames() {
    static const size_t frames = [] {
        const tv::ClipLibrary library = tv::Synth::buildLibrary();
        size_t total = 0;
        for (const tv::AudioClipPtr& clip : library.clips())
            total += static_cast<size_t>(clip->frames());
        return total;
    }();
    return frames;
}

void BM_SynthLibrary(benchmark::State& state) {
    for (auto _ : state) {
        tv::ClipLibrary library = tv::Synth::buildLibrary();
        benchmark::DoNotOptimize(library.clips().data());
    }
}
// Process CPU time includes work done on other threads, which the all-threads target needs; the
// default would count only the benchmark's own thread. Both options add suffixes to the reported
// name, so the summary looks results up by prefix.
BENCHMARK(BM_SynthLibrary)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The least any generator could do for the same amount of audio: one sine per sample.
void BM_BaselineSineFill(benchmark::State& state) {
    // Sized before the timed loop, so that building the library to count its frames is not charged
    // to the baseline.
    std::vector<float> out(libraryFrames());
    for (auto _ : state) {
        const float step = 440.0f / tv::kAudioSampleRate;
        // Wrapping the index at 48000 keeps the sine's argument small enough for float precision,
        // however long the buffer is.
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = std::sin(6.2831853f * step * static_cast<float>(i % 48000));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_BaselineSineFill)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_MixBlock(benchmark::State& state) {
    tv::Mixer mixer;
    const tv::AudioClipPtr engine = tv::Synth::engine();
    const tv::AudioClipPtr music = tv::Synth::music(0);
    mixer.play(music, {.volume = 0.2f, .loop = true});
    // Starts at 1 because the music is already the first voice: 31 engines bring the total to
    // kVoices. Their pitches run from 0.75 to 2.25, so each reads the clip at its own rate.
    for (int i = 1; i < kVoices; ++i) {
        mixer.play(engine, {.volume = 0.5f, .pitch = 0.7f + 0.05f * static_cast<float>(i), .loop = true});
    }
    std::vector<float> out(2 * kBlockFrames);
    for (auto _ : state) {
        mixer.mix(out.data(), kBlockFrames, 2);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixBlock)->Unit(benchmark::kMicrosecond);

// Summing the same number of voices with no pitch, ramps, clipping or commands.
void BM_BaselineSum(benchmark::State& state) {
    const tv::AudioClipPtr engine = tv::Synth::engine();
    std::vector<float> out(2 * kBlockFrames);
    size_t position = 0;
    for (auto _ : state) {
        for (int f = 0; f < kBlockFrames; ++f) {
            float sum = 0.0f;
            for (int v = 0; v < kVoices; ++v) {
                // Voice v reads 97 * v frames ahead, up to 3007 for the last one, so the voices do
                // not all read the same sample. The modulo loops the clip and needs it to have at
                // least one frame.
                sum += engine->data()[(position + static_cast<size_t>(f + 97 * v)) %
                                      static_cast<size_t>(engine->frames())];
            }
            out[2 * f] = out[2 * f + 1] = sum;
        }
        position += kBlockFrames;
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_BaselineSum)->Unit(benchmark::kMicrosecond);

class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    // Keeps each benchmark's times for the summary in main, then passes the runs on so the usual
    // console table still prints. Aggregates such as means are skipped; with repetitions, the last
    // one overwrites the earlier ones.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            // Adjusted times come in the benchmark's own unit. Anything but milliseconds is taken
            // as microseconds, so 250 becomes 0.25 ms; a benchmark registered in another unit
            // needs its own case here.
            const double toMs = run.time_unit == benchmark::kMillisecond ? 1.0 : 1e-3;
            cpuMs[run.benchmark_name()] = run.GetAdjustedCPUTime() * toMs;
            realMs[run.benchmark_name()] = run.GetAdjustedRealTime() * toMs;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Returns the first entry, in name order, that starts with the prefix, or 0 if there is none,
    // which main reads as "did not run".
    double find(const std::map<std::string, double>& table, const std::string& prefix) const {
        for (const auto& [name, value] : table) {
            if (name.rfind(prefix, 0) == 0)
                return value;
        }
        return 0.0;
    }
    std::map<std::string, double> cpuMs, realMs;
};

const char* verdict(bool met) {
    return met ? "meets target" : "MISSES target";
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nAudio against its targets:\n");
    // A command-line filter can leave a benchmark out; its line is then skipped, and a missing
    // baseline prints a ratio of 0 instead of dividing by zero.
    if (const double synth = reporter.find(reporter.cpuMs, "BM_SynthLibrary"); synth > 0) {
        const double baseline = reporter.find(reporter.cpuMs, "BM_BaselineSineFill");
        std::printf(
            "  start-up synth  %7.1f ms CPU (%.1f ms wall)   target < %.0f ms   %s; %.1fx a bare sine fill "
            "(%.1f ms)\n",
            synth, reporter.find(reporter.realMs, "BM_SynthLibrary"), kSynthTargetMs,
            verdict(synth < kSynthTargetMs), baseline > 0 ? synth / baseline : 0.0, baseline);
    }
    // Times are held in milliseconds, hence the factor of 1000 for printing microseconds: 0.1 ms
    // prints as 100 us, about 0.94% of the buffer.
    if (const double mix = reporter.find(reporter.cpuMs, "BM_MixBlock"); mix > 0) {
        const double baseline = reporter.find(reporter.cpuMs, "BM_BaselineSum");
        std::printf(
            "  mix %d voices   %7.1f us per %.1f ms buffer (%.2f%%)   target < %.0f%%   %s; %.1fx a bare sum "
            "(%.1f us)\n",
            kVoices, mix * 1000.0, kBlockMs, 100.0 * mix / kBlockMs, 100.0 * kMixShareTarget,
            verdict(mix / kBlockMs < kMixShareTarget), baseline > 0 ? mix / baseline : 0.0,
            baseline * 1000.0);
    }
    // A missed target shows only in the printed text; the exit code stays 0.
    return 0;
}
