/*
 * Turns scenario text into a Scenario, or into a one-line error, without running anything.
 * loadScenarioFile() reads a file of limited size and hands its text to parseScenario(), which
 * walks the top-level keys and gives each entry of `steps` to parseStep(). That finds the action,
 * and checkStep() picks the check for its body. Checks return "" for good or the problem as text,
 * and the first problem ends the parse. Types are tested before values are read, since the JSON
 * library throws on a mismatched get().
 */
#include "app/scenario.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/replay_events.hpp"
#include "platform/core/small_file.hpp"
#include "platform/core/utf8.hpp"

namespace tv {
namespace {

using json = nlohmann::json;

struct ActionName {
    const char* name;
    ScenarioStep::Action action;
};
// Read both ways: parseStep() goes from name to action, actionName() from action to name. A new
// action needs a row here and a case in checkStep().
constexpr ActionName kActions[] = {
    {"wait", ScenarioStep::Action::Wait},
    {"frames", ScenarioStep::Action::Frames},
    {"press", ScenarioStep::Action::Press},
    {"call", ScenarioStep::Action::Call},
    {"set", ScenarioStep::Action::Set},
    {"hold", ScenarioStep::Action::Hold},
    {"key", ScenarioStep::Action::Key},
    {"move", ScenarioStep::Action::Move},
    {"until", ScenarioStep::Action::Until},
    {"snapshot", ScenarioStep::Action::Snapshot},
    {"screenshot", ScenarioStep::Action::Screenshot},
    {"autopilot", ScenarioStep::Action::Autopilot},
    {"replay", ScenarioStep::Action::Replay},
    {"expect", ScenarioStep::Action::Expect},
};

// Limits on what a scenario may ask for. Numbers arrive as doubles but are used as floats (frame
// steps, positions, angles) and frame counts, so each is held to a range where that stays exact
// enough to mean what it says.
constexpr double kMinFrameDt = 0.0001;           // seconds: 10,000 frames a second
constexpr double kMaxFrameDt = 1;                // seconds
constexpr double kMaxWaitSeconds = 24 * 3600.0;  // a day of game time, for waits and timeouts
// Holds for every [x, y, z] that isWorldPoint() checks: a move's target and the player position of
// an expect.
constexpr double kWorldLimit = 10'000;           // metres from the origin on any axis
// max() is the largest finite float, and its negative is the lowest, so this one constant gives
// both bounds.
constexpr double kMaxFloat = std::numeric_limits<float>::max();

// Scenario files are written by hand or by tests; none comes near this.
constexpr std::size_t kMaxScenarioBytes = 4 * 1024 * 1024;

// Keys and names from the file (and the file's own name) quoted so that the message stays one line.
std::string quote(std::string_view text) {
    return "'" + oneLine(text) + "'";
}

bool isInt32(const json& v) {
    if (v.is_number_integer()) {
        // Large unsigned values must be compared as unsigned: 18446744073709551615 read as int64_t
        // would turn into -1 and pass the test below.
        if (v.is_number_unsigned())
            return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
        const int64_t i = v.get<int64_t>();
        return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
    }
    return false;
}

bool isFiniteNumber(const json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}

bool isNumberIn(const json& v, double lowest, double highest) {
    // Both ends are included; a caller that must shut one out tests it separately, as parseStep()
    // does for a timeout of 0.
    return isFiniteNumber(v) && v.get<double>() >= lowest && v.get<double>() <= highest;
}

bool isWorldPoint(const json& v) {
    if (!v.is_array() || v.size() != 3)
        return false;
    for (const auto& e : v)
        if (!isNumberIn(e, -kWorldLimit, kWorldLimit))
            return false;
    return true;
}

bool isArgument(const json& v) {
    // Null passes here, which suits the optional arg of `call`; `set` refuses it with a test of
    // its own.
    return v.is_null() || v.is_boolean() || v.is_number() || v.is_string();
}

// A number handed to a field or an operation becomes a float or an int there.
bool fitsAFloat(const json& v) {
    // Flags and texts pass untouched. A number such as 1e39 is a fine double but lies beyond float
    // range, so it is refused.
    return !v.is_number() || isNumberIn(v, -kMaxFloat, kMaxFloat);
}

// A condition of `until`: shown, hidden, scene, pref, text, or any of a list of them.
std::string checkCondition(const json& a, int depth) {
    // Exactly one key is required, so that begin() below is the whole condition and no second one
    // is silently dropped.
    if (!a.is_object() || a.size() != 1)
        return "until needs one condition: shown, hidden, scene, pref, text or any";
    const std::string kind = a.begin().key();
    const json& c = a.begin().value();
    if (kind == "any") {
        // checkStep() starts at depth 0 and the entries of a list are checked at depth 1, so an
        // `any` inside an `any` is refused and the recursion ends after one level.
        if (!c.is_array() || c.empty() || depth > 0)
            return "until any needs a list of conditions (not themselves any)";
        for (const json& each : c)
            if (std::string problem = checkCondition(each, depth + 1); !problem.empty())
                return problem;
        return "";
    }
    if (kind == "shown" || kind == "hidden" || kind == "scene")
        return c.is_string() && !c.get<std::string>().empty() ? "" : "until " + kind + " needs a text";
    // The expected value must be a 32-bit whole number, the same rule parseScenario() applies to
    // the values under `prefs`.
    if (kind == "pref")
        return c.is_object() && c.contains("key") && c["key"].is_string() && c.contains("equals") &&
                       isInt32(c["equals"])
                   ? ""
                   : "until pref needs {\"key\": KEY, \"equals\": N}";
    if (kind == "text")
        return c.is_object() && c.contains("path") && c["path"].is_string() && c.contains("equals") &&
                       c["equals"].is_string()
                   ? ""
                   : "until text needs {\"path\": PATH, \"equals\": TEXT}";
    return "until has an unknown condition " + quote(kind);
}

// {"frames": N, "events": [[frame, kind, ...], ...]}: every event within the frames played.
std::string checkReplay(const json& a) {
    // A count too large for int64_t wraps to a negative number here, so the test for less than 0
    // refuses it as well.
    if (!a.is_object() || !a.contains("frames") || !a["frames"].is_number_integer() ||
        a["frames"].get<int64_t>() < 0 || a["frames"].get<int64_t>() > 10'000'000)
        return "replay needs {\"frames\": N (0 to 10000000), \"events\": [...]}";
    // Unknown keys are errors, so a misspelt `events` is reported instead of leaving a replay
    // without input.
    for (auto it = a.begin(); it != a.end(); ++it)
        if (it.key() != "frames" && it.key() != "events")
            return "replay has an unknown key " + quote(it.key());
    if (!a.contains("events"))
        return "";
    if (!a["events"].is_array())
        return "replay's events must be a list";
    const int64_t frames = a["frames"].get<int64_t>();
    for (std::size_t i = 0; i < a["events"].size(); ++i) {
        std::string problem;
        // The decoded event serves only for this check and is then dropped; the step keeps the raw
        // JSON, so whoever plays it has to decode it again.
        const std::optional<TimedReplayEvent> event = replayEventFromJson(a["events"][i], problem);
        if (!event)
            return "replay event " + std::to_string(i + 1) + ": " + problem;
        // Stamps count finished frames from 0: with 100 frames, 99 is the last one accepted and
        // 100 is refused. With 0 frames the stamps are not compared at all.
        if (event->frame >= frames && frames > 0)
            return "replay event " + std::to_string(i + 1) + " comes after the last frame";
    }
    return "";
}

// {"scene": S, "controller": {field: value}, "player": [x, y, z], "within": tolerance}.
std::string checkExpect(const json& a) {
    if (!a.is_object() || a.empty())
        return "expect needs one or more of scene, controller, player, within";
    // Each pair has to match one of the tests below. An unknown key and a known key with a bad
    // value both fall through to the same message.
    for (auto it = a.begin(); it != a.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        if (key == "scene" && v.is_string())
            continue;
        if (key == "player" && isWorldPoint(v))
            continue;
        if (key == "within" && isNumberIn(v, 0, 1000))
            continue;
        // all_of() is true for an empty object, so `{}` passes. RunRecorder::outcome() writes just
        // that when a controller has none of the wanted fields.
        if (key == "controller" && v.is_object() && std::all_of(v.begin(), v.end(), [](const json& f) {
                return f.is_boolean() || isFiniteNumber(f);
            }))
            continue;
        return "expect's " + quote(key) +
               " must be a scene name, {field: number or flag}, [x, y, z] or a tolerance";
    }
    return "";
}

// Returns an error message for a bad step body, or "" when it is good.
std::string checkStep(ScenarioStep::Action action, const json& a) {
    using A = ScenarioStep::Action;
    // There is no default case, so a compiler that warns about unhandled enum values can point out
    // a new action without a check.
    switch (action) {
        case A::Wait:
            return isNumberIn(a, 0, kMaxWaitSeconds) ? "" : "wait needs a number of seconds from 0 to 86400";
        case A::Frames:
            // Same limit as a replay's frame count: 10000000 is accepted, although the message
            // names only the lower bound.
            return a.is_number_integer() && a.get<int64_t>() >= 0 && a.get<int64_t>() <= 10'000'000
                       ? ""
                       : "frames needs a whole number of frames, 0 or more";
        case A::Press:
        case A::Snapshot:
        case A::Screenshot:
            return a.is_string() && !a.get<std::string>().empty()
                       ? ""
                       : std::string(actionName(action)) + " needs a text";
        case A::Key:
            return a.is_string() && !a.get<std::string>().empty() ? "" : "key needs a key name";
        case A::Call: {
            if (!a.is_object() || !a.contains("component") || !a["component"].is_string() ||
                !a.contains("op") || !a["op"].is_string())
                return "call needs {\"component\": TYPE, \"op\": NAME}";
            for (auto it = a.begin(); it != a.end(); ++it)
                if (it.key() != "component" && it.key() != "op" && it.key() != "arg")
                    return "call has an unknown key " + quote(it.key());
            // `arg` may be left out; when it is there, its type is tested before its range.
            if (a.contains("arg") && !isArgument(a["arg"]))
                return "call's arg must be a number, flag or text";
            if (a.contains("arg") && !fitsAFloat(a["arg"]))
                return "call's arg must be a number from -3.4e38 to 3.4e38";
            return "";
        }
        case A::Set: {
            if (!a.is_object() || !a.contains("component") || !a["component"].is_string() ||
                !a.contains("field") || !a["field"].is_string() || !a.contains("value"))
                return "set needs {\"component\": TYPE, \"field\": NAME, \"value\": V}";
            if (!isArgument(a["value"]) || a["value"].is_null())
                return "set's value must be a number, flag or text";
            if (!fitsAFloat(a["value"]))
                return "set's value must be a number from -3.4e38 to 3.4e38";
            return "";
        }
        case A::Hold: {
            if (!a.is_object())
                return "hold needs {\"throttle\", \"brake\", \"steer\"}";
            // Every key is optional, so a hold may name just one control, and an empty object
            // passes too.
            for (auto it = a.begin(); it != a.end(); ++it) {
                if (it.key() != "throttle" && it.key() != "brake" && it.key() != "steer" &&
                    it.key() != "nitro")
                    return "hold has an unknown key " + quote(it.key());
                if (!isFiniteNumber(it.value()))
                    return "hold's " + it.key() + " must be a number";
                const double v = it.value().get<double>();
                // Steering has two directions and the other controls one: -0.2 is good for steer
                // but refused for brake.
                const double lo = it.key() == "steer" ? -1 : 0;
                if (v < lo || v > 1)
                    return "hold's " + it.key() + " must lie in " + (lo < 0 ? "-1..1" : "0..1");
            }
            return "";
        }
        case A::Move: {
            if (!a.is_object() || !a.contains("object") || !a["object"].is_string() || !a.contains("to"))
                return "move needs {\"object\": NAME, \"to\": [x, y, z] or an object}";
            // A text is taken as an object's name without looking it up, since no scene exists
            // while parsing.
            if (!a["to"].is_string() && !isWorldPoint(a["to"]))
                return "move's to must be an object name or [x, y, z], each from -10000 to 10000 m";
            // No range is set here because parseStep() folds the angle into one turn once this
            // check has passed.
            if (a.contains("heading") && !isFiniteNumber(a["heading"]))
                return "move's heading must be a number of degrees";
            return "";
        }
        case A::Autopilot:
            return a.is_boolean() ? "" : "autopilot needs true or false";
        case A::Replay:
            return checkReplay(a);
        case A::Expect:
            return checkExpect(a);
        case A::Until:
            return checkCondition(a, 0);
    }
    return "unknown action";
}

// Fills `step` from one entry of the list and returns "" or the problem. `index` counts from 0,
// while messages count from 1. After an error `step` may be half filled and must not be used.
std::string parseStep(const json& s, std::size_t index, ScenarioStep& step) {
    const std::string where = "step " + std::to_string(index + 1) + ": ";
    if (!s.is_object() || s.empty())
        return where + "a step is an object with one action";
    std::string actionKey;
    for (auto it = s.begin(); it != s.end(); ++it) {
        // `timeout` qualifies an action and is not one itself, so it is skipped while looking for
        // the single action key.
        if (it.key() == "timeout")
            continue;
        // The library iterates an object in key order, not file order: for a step with both wait
        // and key, the message names 'key' first.
        if (!actionKey.empty())
            return where + "has two actions, " + quote(actionKey) + " and " + quote(it.key());
        actionKey = it.key();
    }
    // Reached when the step holds nothing but a timeout.
    if (actionKey.empty())
        return where + "has no action";
    bool known = false;
    for (const ActionName& a : kActions) {
        if (actionKey == a.name) {
            step.action = a.action;
            known = true;
        }
    }
    if (!known)
        return where + "unknown action " + quote(actionKey);
    // This is a copy, so the heading can be rewritten below without changing the parsed document.
    step.args = s[actionKey];
    if (s.contains("timeout")) {
        if (step.action != ScenarioStep::Action::Until)
            return where + "only until takes a timeout";
        // The range test lets 0 through, so 0 is refused separately. Without a timeout key the
        // step keeps its default of 30 seconds.
        if (!isNumberIn(s["timeout"], 0, kMaxWaitSeconds) || s["timeout"].get<double>() == 0)
            return where + "timeout must be a number of seconds above 0 and at most 86400";
        step.timeout = s["timeout"].get<float>();
    }
    // Must come before the heading is touched: it guarantees that the heading read below is a
    // finite number.
    const std::string problem = checkStep(step.action, step.args);
    if (!problem.empty())
        return where + problem;
    // Any heading is a direction; turned into [0, 360) here it stays exact as a float.
    if (step.action == ScenarioStep::Action::Move && step.args.contains("heading")) {
        // fmod() keeps the sign of its first operand, hence the correction on the next line: -90
        // stays -90 and becomes 270, while 725 gives 5.
        const double heading = std::fmod(step.args["heading"].get<double>(), 360.0);
        step.args["heading"] = heading < 0 ? heading + 360.0 : heading;
    }
    return "";
}

}  // namespace

// The result points into the static table and needs no freeing; an action without a row gives "?".
const char* actionName(ScenarioStep::Action action) {
    for (const ActionName& a : kActions)
        if (a.action == action)
            return a.name;
    return "?";
}

std::string ScenarioStep::describe() const {
    // A wait of one and a half seconds reads `wait 1.5`.
    return std::string(actionName(action)) + " " + args.dump();
}

ScenarioParse parseScenario(const std::string& text) {
    ScenarioParse result;
    Scenario& sc = result.scenario;
    // With exceptions off, bad JSON comes back as a discarded value. Comments have to be allowed
    // because recordings from RunRecorder::finish() open with comment lines.
    json doc = json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (doc.is_discarded()) {
        result.error = "the scenario is not valid JSON";
        return result;
    }
    if (!doc.is_object()) {
        result.error = "a scenario is a JSON object";
        return result;
    }
    // Returns a copy of the result with whatever was parsed up to then still in it, so callers
    // must ask ok() before using the scenario.
    auto fail = [&result](std::string message) {
        result.error = std::move(message);
        return result;
    };
    // Keys come in alphabetical order, so of two mistakes the one under the earlier name is
    // reported. No branch depends on another, and a key that is absent leaves the default from
    // Scenario.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        if (key == "seed") {
            // The parser marks only whole numbers without a minus sign as unsigned, so -1 and 7.0
            // are both refused.
            if (!v.is_number_unsigned() || v.get<uint64_t>() > 4294967295ULL)
                return fail("seed must be a whole number from 0 to 4294967295");
            sc.seed = static_cast<uint32_t>(v.get<uint64_t>());
        } else if (key == "frame_dt") {
            if (!isNumberIn(v, kMinFrameDt, kMaxFrameDt))
                return fail("frame_dt must be a number of seconds from 0.0001 to 1");
            sc.frameDt = v.get<float>();
        } else if (key == "prefs") {
            if (!v.is_object())
                return fail("prefs must be an object of key: integer");
            for (auto p = v.begin(); p != v.end(); ++p) {
                if (!isInt32(p.value()))
                    return fail("prefs " + quote(p.key()) + " must be a 32-bit whole number");
                sc.prefs.emplace_back(p.key(), p.value().get<int>());
            }
        } else if (key == "level") {
            if (!isInt32(v))
                return fail("level must be a whole number");
            sc.level = v.get<int>();
        } else if (key == "scene") {
            // Either a name or an index of 0 or more. Whether such a scene exists is not tested
            // here; firstSceneIndex() does that when the run is planned.
            if (v.is_string() && !v.get<std::string>().empty())
                sc.scene = v.get<std::string>();
            else if (isInt32(v) && v.get<int>() >= 0)
                sc.scene = v.get<int>();
            else
                return fail("scene must be a scene name or a build index");
        } else if (key == "screen") {
            if (!v.is_array() || v.size() != 2 || !isNumberIn(v[0], 16, 16384) ||
                !isNumberIn(v[1], 16, 16384))
                return fail("screen must be [width, height] in pixels, 16 to 16384");
            // Fractions pass the range test and are cut off here: a width of 1280.7 becomes 1280.
            sc.screen = std::make_pair(v[0].get<int>(), v[1].get<int>());
        } else if (key == "ads") {
            if (!v.is_object())
                return fail("ads must be an object");
            for (auto a = v.begin(); a != v.end(); ++a) {
                if (a.key() == "available") {
                    if (!a.value().is_boolean())
                        return fail("ads.available must be true or false");
                    sc.adsAvailable = a.value().get<bool>();
                } else if (a.key() == "reward") {
                    // A value that is not a text ends in the same error as an unknown word.
                    const std::string r = a.value().is_string() ? a.value().get<std::string>() : "";
                    if (r == "earn")
                        sc.reward = RewardAnswer::Earn;
                    else if (r == "skip")
                        sc.reward = RewardAnswer::Skip;
                    else if (r == "never")
                        sc.reward = RewardAnswer::Never;
                    else
                        return fail("ads.reward must be \"earn\", \"skip\" or \"never\"");
                } else {
                    return fail("ads has an unknown key " + quote(a.key()));
                }
            }
        } else if (key == "steps") {
            if (!v.is_array())
                return fail("steps must be a list");
            for (std::size_t i = 0; i < v.size(); ++i) {
                ScenarioStep step;
                // One bad step fails the whole scenario, so a run never starts with only part of
                // its steps.
                std::string problem = parseStep(v[i], i, step);
                if (!problem.empty())
                    return fail(problem);
                sc.steps.push_back(std::move(step));
            }
        } else {
            return fail("unknown key " + quote(key));
        }
    }
    // No key is required: an empty object is a good scenario made of defaults, with no steps.
    return result;
}

ScenarioParse loadScenarioFile(const std::string& path) {
    // The size cap keeps a wrongly named huge file from being loaded whole before the parser sees
    // it.
    const SmallFileRead read = readSmallFile(path, kMaxScenarioBytes);
    if (!read.ok()) {
        ScenarioParse result;
        result.error = "cannot read scenario file " + quote(path) + ": it " + read.problem;
        return result;
    }
    ScenarioParse result = parseScenario(read.text);
    // Problems in the content get the file's name in front; oneLine() keeps a path containing line
    // breaks from splitting the message.
    if (!result.ok())
        result.error = oneLine(path) + ": " + result.error;
    return result;
}

}  // namespace tv
