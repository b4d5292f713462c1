#pragma once
#include <optional>
#include <string>
#include <variant>

namespace tv {

class GameObject;

/// The kinds of value a field or an operation argument can hold when reached by name.
enum class ValueKind { None, Int, Float, Bool, String, Object };

/// A loosely typed value: scenario arguments, snapshots, named fields.
using Value = std::variant<std::monostate, int, float, bool, std::string, GameObject*>;

const char* valueKindName(ValueKind kind);
ValueKind kindOf(const Value& value);

/// Lenient conversions used where outside input meets typed fields: numbers convert
/// between int and float (toward zero), flags accept 0/1; anything else gives nullopt.
std::optional<int> asInt(const Value& value);
std::optional<float> asFloat(const Value& value);
std::optional<bool> asBool(const Value& value);
std::optional<std::string> asString(const Value& value);
/// Text form for reports: numbers in plain decimal, flags as true/false, objects by path.
std::string toDisplayString(const Value& value);

}  // namespace tv
