/*
 * Converts replay events to and from compact JSON arrays of the form [frame, code, arguments...].
 * Pause and screen events are handled by name in both directions, while input events share the
 * kCodes table, which the writer searches by kind and the reader by code. The argument order in
 * replayEventToJson and replayEventFromJson has to match position by position. The reader checks
 * types and ranges before it fills in a value, and reports a refusal through problem.
 */
#include "app/replay_events.hpp"

#include <array>
#include <cmath>

namespace tv {
namespace {

using json = nlohmann::json;
using K = InputFeed::Kind;

struct Code {
    const char* code;
    K kind;
};
// Keep one entry per kind: the writer appends a code for each match, so a kind listed twice would
// put two codes in the array and shift its arguments. Changing a code makes replays saved with the
// old one unreadable.
constexpr std::array<Code, 12> kCodes{{{"kd", K::KeyDown},
                                       {"ku", K::KeyUp},
                                       {"kp", K::KeyPress},
                                       {"pd", K::PointerDown},
                                       {"pm", K::PointerMove},
                                       {"pu", K::PointerUp},
                                       {"pc", K::PointerCancel},
                                       {"pad", K::Gamepad},
                                       {"tilt", K::Tilt},
                                       {"hover", K::Hover},
                                       {"nohover", K::HoverNone},
                                       {"release", K::ReleaseAll}}};

constexpr double kWorldPixels = 100000;  ///< screen coordinates beyond this are no screen's

// The type test comes first because get<double>() throws on a value that isn't a number. Both
// bounds are inclusive.
bool number(const json& v, double lo, double hi) {
    return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= lo && v.get<double>() <= hi;
}

json padToJson(const GamepadState& g) {
    return {g.connected, g.leftX, g.leftY, g.rightX, g.rightY, g.leftTrigger, g.rightTrigger, g.buttons};
}

// Expects the eight values in padToJson's order: a boolean, six axes from -1 to 1, then the
// buttons as an unsigned integer. g is written after the checks pass, so a refused pad leaves it
// untouched.
bool padFromJson(const json& j, GamepadState& g) {
    if (!j.is_array() || j.size() != 8 || !j[0].is_boolean() || !j[7].is_number_unsigned())
        return false;
    for (int i = 1; i <= 6; ++i)
        if (!number(j[static_cast<std::size_t>(i)], -1, 1))
            return false;
    g.connected = j[0].get<bool>();
    g.leftX = j[1].get<float>();
    g.leftY = j[2].get<float>();
    g.rightX = j[3].get<float>();
    g.rightY = j[4].get<float>();
    g.leftTrigger = j[5].get<float>();
    g.rightTrigger = j[6].get<float>();
    g.buttons = j[7].get<uint32_t>();
    return true;
}

}  // namespace

// A pause at frame 120 becomes [120, "pause", 1], and a pointer press could be [30, "pd", 0,
// 412.5, 88].
json replayEventToJson(const TimedReplayEvent& timed) {
    const ReplayEvent& e = timed.event;
    json out = json::array({timed.frame});
    if (e.kind == ReplayEvent::Kind::Pause) {
        out.push_back("pause");
        out.push_back(e.paused ? 1 : 0);
        return out;
    }
    if (e.kind == ReplayEvent::Kind::Screen) {
        out.push_back("screen");
        out.push_back(e.screen.x);
        out.push_back(e.screen.y);
        return out;
    }
    const InputFeed& f = e.input;
    for (const Code& c : kCodes)
        if (c.kind == f.kind)
            out.push_back(c.code);
    switch (f.kind) {
        case K::KeyDown:
        case K::KeyUp:
        case K::KeyPress:
            out.push_back(keyName(f.key));
            break;
        case K::PointerDown:
        case K::PointerMove:
        case K::PointerUp:
            out.push_back(f.pointer);
            out.push_back(f.point.x);
            out.push_back(f.point.y);
            break;
        case K::PointerCancel:
            out.push_back(f.pointer);
            break;
        case K::Gamepad:
            out.push_back(padToJson(f.gamepad));
            break;
        case K::Tilt:
            out.push_back(f.tilt.x);
            out.push_back(f.tilt.y);
            out.push_back(f.tilt.z);
            break;
        case K::Hover:
            out.push_back(f.point.x);
            out.push_back(f.point.y);
            break;
        case K::HoverNone:
        case K::ReleaseAll:
            break;
    }
    return out;
}

std::optional<TimedReplayEvent> replayEventFromJson(const json& j, std::string& problem) {
    if (!j.is_array() || j.size() < 2 || !j[0].is_number_integer() || j[0].get<long long>() < 0 ||
        !j[1].is_string()) {
        problem = "a replay event is [frame, kind, ...]";
        return std::nullopt;
    }
    TimedReplayEvent timed;
    timed.frame = j[0].get<long long>();
    ReplayEvent& e = timed.event;
    const std::string code = j[1].get<std::string>();
    // An argument past the end reads as JSON null, which fails the type checks below, so a short
    // array is refused without separate length tests. kNone is static because a reference to it is
    // returned. Extra arguments are ignored.
    const auto arg = [&j](std::size_t i) -> const json& {
        static const json kNone;
        return i < j.size() ? j[i] : kNone;
    };
    // Sets problem and yields nullopt, so a failed check can report and leave in one return
    // statement.
    const auto bad = [&](const std::string& what) {
        problem = "replay event '" + code + "' needs " + what;
        return std::nullopt;
    };
    if (code == "pause") {
        if (!number(arg(2), 0, 1))
            return bad("1 or 0");
        e.kind = ReplayEvent::Kind::Pause;
        e.paused = arg(2).get<double>() > 0.5;
        return timed;
    }
    if (code == "screen") {
        // Fractions pass this check and are cut off by get<int>(): 800.7 becomes 800. The lower
        // bound of 1 keeps a size from being cut to 0.
        if (!number(arg(2), 1, 16384) || !number(arg(3), 1, 16384))
            return bad("a width and a height in pixels");
        e.kind = ReplayEvent::Kind::Screen;
        e.screen = {arg(2).get<int>(), arg(3).get<int>()};
        return timed;
    }
    const Code* found = nullptr;
    for (const Code& c : kCodes)
        if (code == c.code)
            found = &c;
    if (!found) {
        problem = "unknown replay event '" + code + "'";
        return std::nullopt;
    }
    InputFeed& f = e.input;
    // e.kind isn't set for input events; it keeps the value a new ReplayEvent starts with.
    f.kind = found->kind;
    switch (f.kind) {
        case K::KeyDown:
        case K::KeyUp:
        case K::KeyPress: {
            // A non-string argument is turned into nullopt here, so it gets the same message as an
            // unknown key name.
            const std::optional<Key> key =
                arg(2).is_string() ? keyFromName(arg(2).get<std::string>()) : std::nullopt;
            if (!key)
                return bad("a key name");
            f.key = *key;
            break;
        }
        case K::PointerDown:
        case K::PointerMove:
        case K::PointerUp:
            // The pointer id must be a whole number, while the coordinates may be fractional or
            // negative, as for a point outside the window.
            if (!arg(2).is_number_integer() || !number(arg(3), -kWorldPixels, kWorldPixels) ||
                !number(arg(4), -kWorldPixels, kWorldPixels))
                return bad("a pointer id and a screen point");
            f.pointer = arg(2).get<int>();
            f.point = {arg(3).get<float>(), arg(4).get<float>()};
            break;
        case K::PointerCancel:
            if (!arg(2).is_number_integer())
                return bad("a pointer id");
            f.pointer = arg(2).get<int>();
            break;
        case K::Gamepad:
            if (!padFromJson(arg(2), f.gamepad))
                return bad("[connected, leftX, leftY, rightX, rightY, leftTrigger, rightTrigger, buttons]");
            break;
        case K::Tilt:
            // The limits apply to each axis separately and include -16 and 16 themselves.
            if (!number(arg(2), -16, 16) || !number(arg(3), -16, 16) || !number(arg(4), -16, 16))
                return bad("three numbers in g");
            f.tilt = {arg(2).get<float>(), arg(3).get<float>(), arg(4).get<float>()};
            break;
        case K::Hover:
            if (!number(arg(2), -kWorldPixels, kWorldPixels) || !number(arg(3), -kWorldPixels, kWorldPixels))
                return bad("a screen point");
            f.point = {arg(2).get<float>(), arg(3).get<float>()};
            break;
        case K::HoverNone:
        case K::ReleaseAll:
            break;
    }
    return timed;
}

}  // namespace tv
