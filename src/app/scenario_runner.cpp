/*
 * Plays the steps of a scenario against a running engine and gathers what happened into a JSON
 * report. run() walks the steps in order and runStep() hands each to its handler, which answers
 * true or returns fail(); fail() records the error and its false ends the run. Steps that take
 * game time all advance through frame(), so they move in fixed slices of the scenario's frameDt.
 * Scene data crosses between JSON and Value in the helpers at the top, while taps, keys, drawing
 * and the like go through the hooks. Errors, taps and snapshots pile up in members until report()
 * joins them with the log and the stored preferences.
 */
#include "app/scenario_runner.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/surface/platform.hpp"

namespace tv {
namespace {

using json = nlohmann::json;

// std::visit picks the overload for the alternative held, so each alternative of Value needs one
// here. Empty values and null pointers become JSON null.
json valueToJson(const Value& value) {
    struct Visitor {
        json operator()(std::monostate) const { return nullptr; }
        json operator()(int i) const { return i; }
        // JSON has no NaN or infinity. Turning them into null here also keeps expect() from
        // treating them as numbers to compare within a tolerance.
        json operator()(float f) const { return std::isfinite(f) ? json(f) : json(nullptr); }
        json operator()(bool b) const { return b; }
        json operator()(const std::string& s) const { return s; }
        json operator()(GameObject* o) const { return o ? json(o->path()) : json(nullptr); }
        // A path names only the object, so the component's type is written beside it.
        json operator()(Component* c) const {
            return c ? json{{"object", c->gameObject().path()}, {"type", c->type().name()}} : json(nullptr);
        }
    };
    return std::visit(Visitor{}, value);
}

// Expects `v` to hold an integer. 2147483647 fits, 2147483648 does not. The unsigned case comes
// first because a value above the int64_t range would wrap when read as signed:
// 18446744073709551615 would turn into -1 and pass.
bool fitsAnInt(const json& v) {
    if (v.is_number_unsigned())
        return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
    const int64_t i = v.get<int64_t>();
    return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
}

// A field's value as a report shows it: enumerations by name, lists as arrays.
json fieldValueToJson(const FieldInfo& field, const Value& value) {
    // A number without a name falls through and is reported as it is: with three names, 1 gives
    // the second name, while 3 and -1 stay numbers.
    if (!field.enumNames.empty())
        if (auto* n = std::get_if<int>(&value); n && *n >= 0 && *n < static_cast<int>(field.enumNames.size()))
            return field.enumNames[static_cast<std::size_t>(*n)];
    return valueToJson(value);
}

// "name" or "name[index]": the field and the element of a list it addresses.
struct FieldAddress {
    std::string name;
    // Empty for a plain name, which keeps "name" apart from "name[0]"; set() compares this with
    // whether the field is a list.
    std::optional<std::size_t> index;
};
// Splits at the first '['. For "gears[12]" the bracket is at 5 and the size is 9, so the digits
// are the 9 - 5 - 2 = 2 characters from position 6. A malformed index gives nullopt, which set()
// reports as an unknown field.
std::optional<FieldAddress> parseFieldAddress(const std::string& text) {
    const std::size_t open = text.find('[');
    if (open == std::string::npos)
        return FieldAddress{text, std::nullopt};
    // The text holds a '[', so back() has a character to read. The second test wants something
    // between the brackets: "a[]" has 1 + 2 > 2 and is refused, "a[0]" has 1 + 2 > 3 false and
    // goes on.
    if (text.back() != ']' || open + 2 > text.size() - 1)
        return std::nullopt;
    const std::string digits = text.substr(open + 1, text.size() - open - 2);
    // std::stoul would accept a sign or leading blanks and throws on overflow. Digits only, and at
    // most nine of them (999999999), rule out both.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return FieldAddress{text.substr(0, open), static_cast<std::size_t>(std::stoul(digits))};
}

// Converts a scenario value to what a field or an operation argument of `kind` takes.
std::optional<Value> toValue(const json& v, ValueKind kind, const Scene& scene) {
    // nullopt means that `v` cannot serve for this kind, which callers turn into a failed step. It
    // differs from an empty Value and from a null object, which are both valid results.
    switch (kind) {
        case ValueKind::None:
            // `v` is ignored here; call() has already refused a non-null argument for an operation
            // that takes none.
            return Value{};
        case ValueKind::Int:
            if (v.is_number_integer())
                return fitsAnInt(v) ? std::optional<Value>(Value(v.get<int>())) : std::nullopt;
            // The result may hold another alternative than `kind` asks for: 2.5 is passed on as a
            // float and true as a bool. The callers still check what the write or the operation
            // answers.
            if (v.is_number())
                return Value(v.get<float>());
            if (v.is_boolean())
                return Value(v.get<bool>());
            return std::nullopt;
        case ValueKind::Float:
            // Whole numbers count as numbers too, so 3 is accepted and becomes 3.0f.
            if (v.is_number())
                return Value(v.get<float>());
            return std::nullopt;
        case ValueKind::Bool:
            if (v.is_boolean())
                return Value(v.get<bool>());
            if (v.is_number_integer())
                return fitsAnInt(v) ? std::optional<Value>(Value(v.get<int>())) : std::nullopt;
            return std::nullopt;
        case ValueKind::String:
            if (v.is_string())
                return Value(v.get<std::string>());
            return std::nullopt;
        case ValueKind::Object:
        case ValueKind::Component:
            // Components are named by their object's path: the object's component of the type is taken.
            if (v.is_null())
                return Value(static_cast<GameObject*>(nullptr));
            // Only an explicit null gives a null object. A path that finds nothing ends in
            // nullopt, so a misspelt path fails the step instead of clearing the reference.
            if (v.is_string()) {
                if (GameObject* o = scene.findPath(v.get<std::string>()))
                    return Value(o);
            }
            return std::nullopt;
    }
    return std::nullopt;
}

// Completes the sentence "... takes ..." in the error of set(). Names "Low" and "High" give "one
// of Low, High".
std::string describeFieldKind(const FieldInfo& field) {
    if (!field.enumNames.empty()) {
        std::string names;
        for (const std::string& n : field.enumNames)
            names += (names.empty() ? "" : ", ") + n;
        return "one of " + names;
    }
    if (field.kind == ValueKind::Component)
        return "the path of an object with a " + field.componentType;
    return std::string("a ") + valueKindName(field.kind);
}

}  // namespace

json fieldsToJson(const Component& component) {
    // Starting from an object makes a component without fields report {} and not null; likewise an
    // empty list below reports [].
    json fields = json::object();
    for (const FieldInfo& field : component.type().fields()) {
        if (!field.list) {
            fields[field.name] = fieldValueToJson(field, field.read(component));
            continue;
        }
        json items = json::array();
        for (std::size_t i = 0, n = field.count(component); i < n; ++i)
            items.push_back(fieldValueToJson(field, field.read(component, i)));
        fields[field.name] = std::move(items);
    }
    return fields;
}

// The engine and the scenario are kept by reference and must outlive the runner; the hooks are its
// own.
ScenarioRunner::ScenarioRunner(Engine& engine, const Scenario& scenario, ScenarioHooks hooks)
    : engine_(engine), scenario_(scenario), hooks_(std::move(hooks)) {}

// The step counter is a member because fail() reads it to say which step went wrong.
int ScenarioRunner::run() {
    for (currentStep_ = 0; currentStep_ < scenario_.steps.size(); ++currentStep_) {
        if (!runStep(scenario_.steps[currentStep_]))
            break;
        // A quit request skips the remaining steps without adding an error, so the exit code can
        // still be 0.
        if (engine_.quitRequested())
            break;
    }
    // Taken after a failed step or a quit as well, so the report shows the state in which the run
    // stopped.
    takeSnapshot("end");
    return errors_.empty() ? 0 : 1;
}

// Returns false so that a handler can end with "return fail(...)". It looks up the current step,
// so it may only be called while a step is running. Step numbers in the report start at 1.
bool ScenarioRunner::fail(std::string message) {
    const ScenarioStep& step = scenario_.steps[currentStep_];
    errors_.push_back(
        {{"step", currentStep_ + 1}, {"action", actionName(step.action)}, {"message", std::move(message)}});
    return false;
}

bool ScenarioRunner::runStep(const ScenarioStep& step) {
    using A = ScenarioStep::Action;
    // The handlers rely on the arguments having the shape their action needs: get<T>() throws when
    // the JSON type does not match.
    const json& a = step.args;
    switch (step.action) {
        case A::Wait:
            waitSeconds(a.get<double>());
            return true;
        case A::Frames:
            frames(a.get<long long>());
            return true;
        case A::Press:
            return press(a.get<std::string>());
        case A::Call:
            return call(a);
        case A::Set:
            return set(a);
        case A::Hold:
            if (!hooks_.hold)
                return fail("driving input is not available in this build");
            // A value left out counts as 0, so a step that gives only the throttle also releases
            // the brake and centres the steering.
            hooks_.hold(engine_, a.value("throttle", 0.0f), a.value("brake", 0.0f), a.value("steer", 0.0f));
            return true;
        case A::Key:
            if (!hooks_.key)
                return fail("keys are not available in this build");
            if (!hooks_.key(engine_, a.get<std::string>()))
                return fail("'" + a.get<std::string>() + "' is not a key");
            frames(1);  // a key press is seen by the frame after it
            return true;
        case A::Move:
            return move(a);
        case A::Until:
            return until(a, step.timeout);
        case A::Snapshot:
            takeSnapshot(a.get<std::string>());
            return true;
        case A::Replay:
            return replay(a);
        case A::Expect:
            return expect(a);
        case A::Autopilot:
            if (!hooks_.autopilot)
                return fail("the autopilot is not available in this build");
            hooks_.autopilot(engine_, a.get<bool>());
            return true;
        case A::Screenshot: {
            if (!hooks_.screenshot)
                return fail("screenshots need a window (run without --headless)");
            const std::string problem = hooks_.screenshot(engine_, a.get<std::string>());
            return problem.empty() || fail(problem);
        }
    }
    return true;
}

// The one place where the runner advances the engine; going around it would skip the afterFrame
// hook.
void ScenarioRunner::frame() {
    engine_.runFrame(scenario_.frameDt);
    if (hooks_.afterFrame)
        hooks_.afterFrame(engine_);
}

// The quit request is tested before each frame, so a long wait ends early. A count of zero or less
// runs nothing.
void ScenarioRunner::frames(long long count) {
    for (long long i = 0; i < count && !engine_.quitRequested(); ++i)
        frame();
}

void ScenarioRunner::waitSeconds(double seconds) {
    // Rounds up to whole frames: with a frameDt of 0.02, 0.5 s is 25 frames and 0.51 s is 26. The
    // small subtraction absorbs rounding in the division, since a quotient of 25.0000005 would
    // otherwise cost an extra frame.
    const auto count = static_cast<long long>(std::ceil(seconds / scenario_.frameDt - 1e-6));
    frames(count);
}

// A tap that hits nothing, or another button than the one wanted, does not fail the step. Both
// paths go into the tap record, so the report shows where it landed.
bool ScenarioRunner::press(const std::string& path) {
    GameObject* target = engine_.scene().findPath(path);
    if (!target)
        return fail("no such object '" + path + "'");
    if (!hooks_.press)
        return fail("taps are not available in this build");
    const std::string hit = hooks_.press(engine_, *target);
    json tap = {{"t", engine_.time().time}, {"path", path}, {"hit", hit.empty() ? json(nullptr) : json(hit)}};
    if (hit.empty())
        tap["note"] = "the tap hit nothing";
    taps_.push_back(std::move(tap));
    return true;
}

bool ScenarioRunner::call(const json& args) {
    const std::string type = args["component"].get<std::string>();
    const std::string opName = args["op"].get<std::string>();
    Component* component = engine_.scene().findComponentByTypeName(type);
    if (!component)
        return fail("no active component of type " + type);
    const OperationInfo* op = component->type().operation(opName);
    if (!op)
        return fail(type + " has no operation " + opName);
    // The key is tested first because operator[] on a const json must not be given a missing key.
    // A missing argument and an explicit null are treated alike.
    const json arg = args.contains("arg") ? args["arg"] : json(nullptr);
    if (op->argument == ValueKind::None && !arg.is_null())
        return fail(type + "." + opName + " takes no argument");
    std::optional<Value> value = toValue(arg, op->argument, engine_.scene());
    // The operation runs only when the argument could be converted; its own refusal gives the same
    // message.
    if (!value || !op->call(*component, *value))
        return fail(type + "." + opName + " needs a " + valueKindName(op->argument) + " argument");
    return true;
}

bool ScenarioRunner::set(const json& args) {
    const std::string type = args["component"].get<std::string>();
    const std::string fieldName = args["field"].get<std::string>();
    Component* component = engine_.scene().findComponentByTypeName(type);
    if (!component)
        return fail("no active component of type " + type);
    const std::optional<FieldAddress> address = parseFieldAddress(fieldName);
    // A malformed address and an unknown name both leave this null and share one error.
    const FieldInfo* field = address ? component->type().field(address->name) : nullptr;
    if (!field)
        return fail(type + " has no field " + fieldName);
    if (field->readOnly())
        return fail(type + "." + fieldName + " is read-only");
    // Catches both mismatches: a list without an index, and a single field with one, such as
    // "speed[0]". The bounds check below relies on a list having its index by now.
    if (field->list != address->index.has_value())
        return fail(field->list ? type + "." + field->name + " is a list: address an element as " +
                                      field->name + "[index]"
                                : type + "." + field->name + " is not a list");
    const std::size_t index = address->index.value_or(0);
    if (field->list && index >= field->count(*component))
        return fail(type + "." + fieldName + " is past the end of the list (" +
                    std::to_string(field->count(*component)) + " elements)");
    // Enumerations may be set by the name of a value as well as by its number.
    const ValueKind wanted = field->enumNames.empty() ? field->kind : ValueKind::String;
    // An enumeration is tried as text first. For a number such as 2 that conversion fails, and the
    // retry uses the field's own kind.
    std::optional<Value> value = toValue(args["value"], wanted, engine_.scene());
    if (!value && wanted != field->kind)
        value = toValue(args["value"], field->kind, engine_.scene());
    if (!value || !field->write(*component, *value, index))
        return fail(type + "." + fieldName + " takes " + describeFieldKind(*field));
    return true;
}

// "tag:Player" looks only for the tag "Player", with no second try as a name. Other texts are
// tried as a name before a path, so a name wins where both would match. The result may be null,
// which move() reports.
GameObject* ScenarioRunner::resolveObject(const std::string& wanted) const {
    Scene& scene = engine_.scene();
    if (wanted.rfind("tag:", 0) == 0)
        return scene.findWithTag(wanted.substr(4));
    if (GameObject* byName = scene.find(wanted))
        return byName;
    return scene.findPath(wanted);
}

bool ScenarioRunner::move(const json& args) {
    const std::string wanted = args["object"].get<std::string>();
    GameObject* object = resolveObject(wanted);
    if (!object)
        return fail("no such object '" + wanted + "'");
    glm::vec3 to;
    // Stays empty unless the target is an object or a heading is given; the object then keeps its
    // present rotation.
    std::optional<glm::quat> rotation;
    if (args["to"].is_string()) {
        GameObject* onto = resolveObject(args["to"].get<std::string>());
        if (!onto)
            return fail("no such object '" + args["to"].get<std::string>() + "'");
        to = onto->transform().position();
        rotation = onto->transform().rotation();
    } else {
        to = {args["to"][0].get<float>(), args["to"][1].get<float>(), args["to"][2].get<float>()};
    }
    // Comes after the target is read, so a heading replaces the rotation copied from a target
    // object.
    if (args.contains("heading"))
        rotation = eulerToQuat({0, args["heading"].get<float>(), 0});
    // Unlike most hooks, a missing one does not fail the step: the transform is set directly,
    // without the hook's care for the physics body.
    if (hooks_.move) {
        hooks_.move(engine_, *object, to, rotation);
    } else {
        object->transform().setPosition(to);
        if (rotation)
            object->transform().setRotation(*rotation);
    }
    return true;
}

// Reads only the first key of `condition`, so each object must hold exactly one condition; several
// go in an "any" list.
bool ScenarioRunner::conditionHolds(const json& condition) {
    const std::string kind = condition.begin().key();
    const json& c = condition.begin().value();
    Scene& scene = engine_.scene();
    // Calls itself for the entries, so lists may nest. An empty list does not hold.
    if (kind == "any") {
        for (const json& each : c)
            if (conditionHolds(each))
                return true;
        return false;
    }
    if (kind == "shown" || kind == "hidden") {
        GameObject* o = scene.findPath(c.get<std::string>());
        // An object that is missing, inactive through a parent or waiting to be destroyed counts
        // as hidden.
        const bool shown = o && o->activeInHierarchy() && !o->destroyPending();
        return kind == "shown" ? shown : !shown;
    }
    if (kind == "scene")
        return scene.name() == c.get<std::string>();
    if (kind == "pref")
        return engine_.platform().store.getInt(c["key"].get<std::string>()) == c["equals"].get<int>();
    if (kind == "text") {
        GameObject* o = scene.findPath(c["path"].get<std::string>());
        // Without the textOf hook a text condition cannot hold, so until() runs to its time limit.
        if (!o || !hooks_.textOf)
            return false;
        const std::optional<std::string> text = hooks_.textOf(engine_, *o);
        return text && *text == c["equals"].get<std::string>();
    }
    return false;
}

bool ScenarioRunner::until(const json& condition, float timeout) {
    // Counts game frames, not clock time. A timeout of 1 s at a frameDt of 0.5 gives 2 frames and
    // up to 3 tests: before the first frame and after each one. A condition that already holds
    // therefore costs no frame.
    const auto limit = static_cast<long long>(std::ceil(timeout / scenario_.frameDt));
    for (long long i = 0; i <= limit; ++i) {
        if (conditionHolds(condition))
            return true;
        if (i == limit || engine_.quitRequested())
            break;
        frame();
    }
    return fail("timed out after " + json(timeout).dump() + " s waiting for " + condition.dump());
}

bool ScenarioRunner::replay(const json& args) {
    if (!hooks_.replay)
        return fail("playing back input is not available in this build");
    std::vector<TimedReplayEvent> events;
    if (args.contains("events"))
        for (const json& e : args["events"]) {
            std::string problem;
            if (std::optional<TimedReplayEvent> event = replayEventFromJson(e, problem))
                events.push_back(*event);
        }
    // Delivery below walks the list once and needs it in frame order. The stable sort keeps events
    // of the same frame in the order they were written.
    std::stable_sort(events.begin(), events.end(),
                     [](const TimedReplayEvent& a, const TimedReplayEvent& b) { return a.frame < b.frame; });
    const long long frames = args["frames"].get<long long>();
    std::size_t next = 0;
    for (long long f = 0; f < frames && !engine_.quitRequested(); ++f) {
        // Events for frame f are delivered just before that frame runs. With 3 frames and events
        // at 0, 2 and 5, the first comes before the first frame, the second before the third, and
        // the last is not delivered.
        for (; next < events.size() && events[next].frame <= f; ++next)
            hooks_.replay(engine_, events[next].event);
        frame();
    }
    return true;
}

bool ScenarioRunner::expect(const json& args) {
    // Compares against a fresh snapshot that is not added to the report. All mismatches are
    // collected, so one failure names every difference.
    const json now = snapshotNow("expect");
    const double within = args.value("within", 0.001);
    std::string problems;
    const auto mismatch = [&problems](const std::string& what, const json& wanted, const json& got) {
        problems += (problems.empty() ? "" : "; ") + what + " is " + got.dump() + ", not " + wanted.dump();
    };
    if (args.contains("scene") && now["scene"] != args["scene"])
        mismatch("the scene", args["scene"], now["scene"]);
    if (args.contains("controller")) {
        // The conditional yields a temporary in both cases; binding it to a const reference keeps
        // it alive to the end of the block.
        const json& fields = now.contains("controller") ? now["controller"]["fields"] : json::object();
        for (auto it = args["controller"].begin(); it != args["controller"].end(); ++it) {
            const json got = fields.contains(it.key()) ? fields[it.key()] : json(nullptr);
            // Two numbers may differ by `within`: at the default 0.001, 10.0005 passes for 10 and
            // 10.01 does not. Everything else must be equal, and a named enumeration value appears
            // here as its name, so the name must be expected, not its number.
            const bool same = it.value().is_number() && got.is_number()
                                  ? std::fabs(got.get<double>() - it.value().get<double>()) <= within
                                  : got == it.value();
            if (!same)
                mismatch(it.key(), it.value(), got);
        }
    }
    if (args.contains("player")) {
        // The position is not recorded by snapshotNow() itself but has to come from the snapshot
        // hook; without it the check fails with null.
        const json got = now.contains("player") ? now["player"]["position"] : json(nullptr);
        bool same = got.is_array() && got.size() == 3;
        // The tolerance applies to each axis separately, not to the distance.
        for (std::size_t i = 0; same && i < 3; ++i)
            same = std::fabs(got[i].get<double>() - args["player"][i].get<double>()) <= within;
        if (!same)
            mismatch("the player's position", args["player"], got);
    }
    return problems.empty() || fail("not as expected: " + problems);
}

json ScenarioRunner::snapshotNow(const std::string& label) {
    const Time& time = engine_.time();
    json snapshot = {{"label", label},
                     {"real_time", time.realTime},
                     {"game_time", time.time},
                     {"frame", time.frameCount},
                     {"scene", engine_.scene().name()},
                     {"time_scale", engine_.timeScale()},
                     {"listener_volume", engine_.listenerVolume()}};
    // There is one "controller" entry: if both types were present the later one would replace the
    // earlier, and with neither the key is absent.
    for (const char* controller : {"GameMangerScript", "GamePlay"})
        if (Component* c = engine_.scene().findComponentByTypeName(controller))
            snapshot["controller"] = {{"type", controller}, {"fields", fieldsToJson(*c)}};
    // Runs last, so the hook receives the finished core fields and can add to them.
    if (hooks_.snapshot)
        hooks_.snapshot(engine_, snapshot);
    return snapshot;
}

void ScenarioRunner::takeSnapshot(const std::string& label) {
    snapshots_.push_back(snapshotNow(label));
}

json ScenarioRunner::report() const {
    json report = {{"ok", errors_.empty()}, {"errors", errors_}, {"taps", taps_}};
    json log = json::array();
    // Usual values are left out to keep the log short: no "count" means the line came once, no
    // "level" means information.
    for (const LogLine& line : engine_.log().lines()) {
        json entry = {{"t", line.time}, {"text", line.text}};
        if (line.count > 1)
            entry["count"] = line.count;
        if (line.level != LogLevel::Info)
            entry["level"] = line.level == LogLevel::Error ? "error" : "warning";
        log.push_back(std::move(entry));
    }
    report["log"] = std::move(log);
    const PrefStore& store = engine_.platform().store;
    json prefsJson = json::object();
    for (const auto& [key, value] : store.all())
        prefsJson[key] = value;
    report["prefs"] = std::move(prefsJson);
    // Whether the run's progress reached the file: a run on a full disk must not read as saved.
    report["store"] = {{"persistent", store.persistent()},
                       {"unsaved", store.unsavedCount()},
                       {"problem", store.saveProblem().empty() ? json(nullptr) : json(store.saveProblem())}};
    report["notices"] = store.notices();
    // Set before the hook runs, so both keys exist as empty lists even when no hook fills them.
    report["events"] = json::array();
    report["ads"] = json::array();
    if (hooks_.report)
        hooks_.report(engine_, report);
    // Written after the hook, so the runner's own snapshots stand whatever the hook put under that
    // key.
    report["snapshots"] = snapshots_;
    return report;
}

}  // namespace tv
