/*
 * Turns the program's arguments into an AppOptions, or into an error message for the first thing
 * wrong. One pass reads the options in order, checking each value's form and range by itself; the
 * rules about which options go together come after the loop, so the order on the command line does
 * not matter to them. Nothing is printed or run here: the caller gets the result and, separately,
 * the help text.
 */
#include "app/command_line.hpp"

#include <charconv>
#include <string>
#include <string_view>

namespace tv {
namespace {

constexpr long long kMostFramesPerSecond = 1000;

// Accepts a whole number in `min`..`max`, both included, and leaves `out` alone on failure.
// from_chars stops at the first character it cannot use, so the end is compared too: "12x" is
// refused although 12 was read. It also takes no leading space or plus sign, and reports a number
// too big for long long as an error.
bool parseInt(std::string_view text, long long min, long long max, long long& out) {
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return false;
    out = value;
    return true;
}

// Splits at the first lower-case x: "1280x720" gives 1280 and 720. A second x lands in the
// height's text and fails there. Both numbers are checked before either output is written, so a
// bad height cannot leave a new width behind.
bool parseSize(std::string_view text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos)
        return false;
    long long w = 0, h = 0;
    if (!parseInt(text.substr(0, x), 160, 16384, w) || !parseInt(text.substr(x + 1), 120, 16384, h))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// A number from `lo` to 1: a share, or a frame step.
bool parseShare(std::string_view text, double& out, double lo = 0.05) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Written as a negated "in range" so that NaN, which from_chars accepts and which fails every
    // comparison, is refused.
    if (ec != std::errc() || end != text.data() + text.size() || !(value >= lo && value <= 1))
        return false;
    out = value;
    return true;
}

}  // namespace

// An option given twice keeps its last value, since each branch simply overwrites the field.
CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine result;
    AppOptions& o = result.options;
    // Sets the error and returns a copy of the whole result, with the options read so far still in
    // it. A caller therefore has to look at `error` before using them.
    auto fail = [&result](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument as this option's value and moves `i` past it, so the loop does
        // not read it again as an option. It does not look at the text: in "--scene --help" the
        // scene is named "--help". False means the arguments ran out.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        std::string_view v;
        // Help does not end the loop, so an unknown option or a bad value after it is still
        // reported.
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--autopilot") {
            o.autopilot = true;
        } else if (arg == "--audit-levels") {
            o.auditLevels = true;
        } else if (arg == "--audit-races") {
            o.auditRaces = true;
        } else if (arg == "--jobs") {
            long long jobs = 0;
            if (!value(v) || !parseInt(v, 1, 64, jobs))
                return fail("--jobs needs a whole number of processes from 1 to 64");
            o.jobs = static_cast<int>(jobs);
        } else if (arg == "--only") {
            // Just emptiness is checked here; the list is passed on as text, because its form
            // differs between the two audits.
            if (!value(v) || v.empty())
                return fail("--only needs levels as SCENE:LEVEL,... (such as Level1:3,RaceLevel1:4)");
            o.auditOnly = std::string(v);
        } else if (arg == "--car") {
            long long car = 0;
            if (!value(v) || !parseInt(v, 0, 999, car))
                return fail("--car needs the number of a car of the garage, from 0");
            o.auditCar = static_cast<int>(car);
        } else if (arg == "--frame-step") {
            double step = 0;
            // parseShare checks the lower bound of 0.005 and its own upper bound of 1; the last
            // test narrows that to 0.05. So 0.01 passes, while 0.1 gets through parseShare and is
            // refused here.
            if (!value(v) || !parseShare(v, step, 0.005) || step > 0.05)
                return fail("--frame-step needs seconds of game time per frame from 0.05 down to 0.005");
            o.frameStep = static_cast<float>(step);
        } else if (arg == "--car-speed") {
            double share = 0;
            // Uses parseShare's default lower bound of 0.05, so a share of 0, a car that could not
            // move, is refused.
            if (!value(v) || !parseShare(v, share))
                return fail("--car-speed needs a share of the car's top speed from 0.05 to 1");
            o.carSpeedShare = static_cast<float>(share);
        } else if (arg == "--audit-economy") {
            o.auditEconomy = true;
        } else if (arg == "--ui-anchor") {
            // A leading colon would mean a path without a scene. The text is kept whole, scene and
            // path together.
            if (!value(v) || v.empty() || v.front() == ':')
                return fail("--ui-anchor needs a scene name (SCENE or SCENE:PATH/TO/OBJECT)");
            o.uiAnchor = std::string(v);
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--scenario" || arg == "--report" || arg == "--data-dir" || arg == "--record") {
            // Four options share one check for a non-empty path; the chain below then picks the
            // field by the option's name. An option added to this condition needs its own branch
            // there, or its path would end up in `dataDir`.
            if (!value(v) || v.empty())
                return fail(std::string(arg) + " needs a path");
            if (arg == "--scenario")
                o.scenario = std::filesystem::path(v);
            else if (arg == "--report")
                o.report = std::filesystem::path(v);
            else if (arg == "--record")
                o.record = std::filesystem::path(v);
            else
                o.dataDir = std::filesystem::path(v);
        } else if (arg == "--seed") {
            long long seed = 0;
            // The upper bound is the largest uint32_t, so the cast below loses nothing.
            if (!value(v) || !parseInt(v, 0, 4294967295LL, seed))
                return fail("--seed needs a whole number from 0 to 4294967295");
            o.seed = static_cast<uint32_t>(seed);
        } else if (arg == "--size") {
            if (!value(v) || !parseSize(v, o.width, o.height))
                return fail("--size needs WIDTHxHEIGHT, e.g. 1280x720");
        } else if (arg == "--scene") {
            if (!value(v) || v.empty())
                return fail("--scene needs a scene name");
            o.scene = std::string(v);
        } else if (arg == "--level") {
            long long level = 0;
            if (!value(v) || !parseInt(v, 0, 1000000, level))
                return fail("--level needs a whole number of 0 or more");
            o.level = static_cast<int>(level);
        } else if (arg == "--fps") {
            // 0 is let through as a value of its own, meaning no cap.
            long long fps = 0;
            if (!value(v) || !parseInt(v, 0, kMostFramesPerSecond, fps))
                return fail("--fps needs a whole number of frames per second up to " +
                            std::to_string(kMostFramesPerSecond) + ", or 0 for no cap");
            o.fps = static_cast<int>(fps);
        } else {
            return fail("unknown option '" + std::string(arg) + "' (see --help)");
        }
    }
    // Asking for help skips the checks on combinations, so "--help --jobs 4" is no error.
    if (o.help)
        return result;
    const bool auditing = o.auditLevels;
    // Compared with 1 rather than tracked as given or not, so "--jobs 1" is accepted without an
    // audit.
    if (o.jobs != 1 && !auditing && !o.auditRaces)
        return fail("--jobs goes with --audit-levels or --audit-races");
    // These too are recognised by differing from 1, 0 and 0.02. The frame step is a float and is
    // compared with 0.02f, not 0.02: the double would differ from the stored float and make the
    // test true for the value 0.02 itself.
    if ((o.carSpeedShare != 1 || o.auditCar != 0 || o.frameStep != 0.02f) && !auditing)
        return fail("--car, --car-speed and --frame-step go with --audit-levels");
    if (o.auditOnly && !auditing && !o.auditRaces)
        return fail("--only goes with --audit-levels or --audit-races");
    // The two audits together are not caught here but by the --audit-races check further down, or
    // by its need for --headless.
    if (auditing && (o.scenario || o.autopilot || o.auditEconomy))
        return fail("--audit-levels runs on its own, without --scenario, --autopilot or --audit-economy");
    if (o.uiAnchor && (o.headless || o.scenario || o.autopilot || auditing || o.auditEconomy || o.auditRaces))
        return fail("--ui-anchor goes alone (with --size at most)");
    if (o.auditEconomy && (!o.headless || o.scenario))
        return fail("--audit-economy goes with --headless alone");
    if (o.auditRaces && (!o.headless || o.scenario || o.autopilot || auditing || o.auditEconomy))
        return fail("--audit-races goes with --headless alone (and --only, --jobs, --seed)");
    // Without a window there is no player, so something else has to drive the run: a scenario, the
    // autopilot or an audit.
    if (o.headless && !o.scenario && !o.autopilot && !auditing && !o.auditEconomy && !o.auditRaces)
        return fail(
            "--headless needs --scenario FILE (or --autopilot, --audit-levels, --audit-economy, "
            "--audit-races)");
    if (o.report && !o.scenario)
        return fail("--report goes with --scenario");
    // The race audit is missing from this list because the next check catches it: it has already
    // been held to --headless without a scenario.
    if (o.record && (o.autopilot || auditing || o.auditEconomy))
        return fail("--record records a player's input: not with --autopilot or an audit");
    if (o.record && o.headless && !o.scenario)
        return fail("--record goes with a window, or with --scenario");
    return result;
}

// Returns the text and leaves printing to the caller. Adjacent literals are joined into one, so a
// line ends just where \n stands: "[--car-speed " and "S]" come out on the same line. Names,
// limits and defaults are written out by hand, so a change to the parser has to be repeated here.
std::string usageText() {
    return "Usage:\n"
           "  torvanta [--data-dir DIR] [--fullscreen] [--size WxH] [--fps N] [--scene NAME] [--level N]\n"
           "      play in a window (1280x720 by default)\n"
           "  torvanta --headless --scenario FILE.json [--report OUT] [--data-dir DIR] [--seed N]\n"
           "      run a scenario without a window and print its JSON report (or write it to OUT)\n"
           "  torvanta --scenario FILE.json [--report OUT] [--data-dir DIR] [--size WxH] [--fps N]\n"
           "      run a scenario in a window, drawing every frame (its screenshot steps save PNGs)\n"
           "  torvanta --headless --autopilot [--scene NAME] [--level N] [--report OUT] [--seed N]\n"
           "      the autopilot plays a traffic-racer level (default Level1, its first level) to its end\n"
           "      and the run's JSON report is printed\n"
           "  torvanta --headless --audit-levels [--jobs N] [--only SCENE:LEVEL,...] [--car N] [--car-speed "
           "S]\n"
           "                                     [--frame-step SECONDS]\n"
           "      the autopilot plays every level of every mode and a table says how each went; exit\n"
           "      code 1 when one was not won (--car-speed 0.33: its car held to a third of its top speed)\n"
           "  torvanta --headless --audit-races [--jobs N] [--only LEVEL,FIRST-LAST,...] [--seed N]\n"
           "      the autopilot races every level of the circuit race and a table says how each went\n"
           "      (track, direction, opponents, outcome, finishing place, race time); exit code 1 when a\n"
           "      race came to no result (--only 25-48: just the easy rally list)\n"
           "  torvanta --headless --audit-economy\n"
           "      print each garage car's price and how many levels must be won to buy it\n"
           "  torvanta --ui-anchor SCENE[:PATH] [--size WxH]\n"
           "      layout aid: turn the pixel offsets of a scene's screens (or of the object at PATH)\n"
           "      into anchors and print each rectangle's anchors before and after; nothing is saved\n"
           "  torvanta --help\n"
           "\n"
           "Options:\n"
           "  --data-dir DIR   where progress and settings are kept (default: ~/.local/share/torvanta;\n"
           "                   a scenario without it runs on a fresh directory that is removed afterwards)\n"
           "  --seed N         random seed of the run (default: the scenario's, else 1)\n"
           "  --scene NAME     start in this scene instead of the start scene\n"
           "  --level N        the level number handed to the first scene\n"
           "  --record FILE    record the run (the store, the seed, every key, touch and pad input frame\n"
           "                   by frame) as a scenario that plays it again headless, adverts off\n"
           "  --autopilot      the autopilot drives the player's car (in a window, headless, or with a\n"
           "                   scenario from its start)\n"
           "  --fps N          frames drawn per second at most (default: the display's refresh rate;\n"
           "                   0: no cap; a scenario in the window runs uncapped unless given)\n"
           "\n"
           "Exit codes: 0 ran, 1 a scenario step failed, 2 bad arguments or a bad scenario file.\n";
}

}  // namespace tv
