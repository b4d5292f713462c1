/*
 * Tells what a Value holds, converts it to a plain type, prints it and checks whether one kind may
 * stand in for another. The conversions try the held alternative with std::get_if, so a value that
 * does not suit comes back as nullopt and not as an exception. Nothing here keeps state, but
 * printing an object or component follows its pointer, which must still be alive then.
 */
#include "platform/core/value.hpp"

#include <cmath>

#include "platform/core/game_object.hpp"

namespace tv {

const char* valueKindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::None:
            return "none";
        case ValueKind::Int:
            return "int";
        case ValueKind::Float:
            return "float";
        case ValueKind::Bool:
            return "bool";
        case ValueKind::String:
            return "string";
        case ValueKind::Object:
            return "object";
        case ValueKind::Component:
            return "component";
    }
    return "none";
}

ValueKind kindOf(const Value& value) {
    // The index equals the kind only while the variant and the enum list their entries in the same
    // order: a Value holding true has index 3, which is ValueKind::Bool.
    return static_cast<ValueKind>(value.index());
}

std::optional<int> asInt(const Value& value) {
    if (auto* i = std::get_if<int>(&value))
        return *i;
    if (auto* f = std::get_if<float>(&value)) {
        // 2147483520 is the largest float below 2^31; the next one up no longer fits a 32-bit int,
        // and casting it, an infinity or a NaN would be undefined. Within the limit 2.9 gives 2
        // and -2.9 gives -2.
        if (!std::isfinite(*f) || std::fabs(*f) > 2147483520.0f)
            return std::nullopt;
        return static_cast<int>(*f);
    }
    if (auto* b = std::get_if<bool>(&value))
        return *b ? 1 : 0;
    return std::nullopt;
}

std::optional<float> asFloat(const Value& value) {
    if (auto* f = std::get_if<float>(&value))
        return *f;
    if (auto* i = std::get_if<int>(&value))
        return static_cast<float>(*i);
    return std::nullopt;
}

std::optional<bool> asBool(const Value& value) {
    if (auto* b = std::get_if<bool>(&value))
        return *b;
    if (auto* i = std::get_if<int>(&value)) {
        if (*i == 0 || *i == 1)
            return *i == 1;
    }
    return std::nullopt;
}

std::optional<std::string> asString(const Value& value) {
    if (auto* s = std::get_if<std::string>(&value))
        return *s;
    return std::nullopt;
}

std::string toDisplayString(const Value& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const {
            char buffer[32];
            // %g keeps six significant digits, so 0.1f prints as 0.1 without the rounding noise of
            // its binary form.
            std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(f));
            return buffer;
        }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(GameObject* o) const { return o ? o->path() : ""; }
        std::string operator()(Component* c) const {
            return c ? c->gameObject().path() + " (" + c->type().name() + ")" : "";
        }
    };
    return std::visit(Visitor{}, value);
}

// The two arguments are not interchangeable: an Int fits a Float, but a Float does not fit an Int
// even though asInt would convert it.
bool fitsKind(ValueKind wanted, ValueKind given) {
    if (wanted == given)
        return true;
    switch (wanted) {
        case ValueKind::Float:
            return given == ValueKind::Int;
        case ValueKind::Object:
            return given == ValueKind::None;
        case ValueKind::Component:
            return given == ValueKind::None || given == ValueKind::Object;
        default:
            return false;
    }
}

}  // namespace tv
