#pragma once
#include <optional>
#include <string>
#include <variant>

namespace tv {

class Component;
class GameObject;

/// The kinds of value a field or an operation argument can hold when reached by name. Enumerations
/// travel as Int; a reference to a component as Component.
enum class ValueKind { None, Int, Float, Bool, String, Object, Component };

/// A loosely typed value: scenario arguments, snapshots, named fields. The alternatives are in the
/// order of ValueKind.
using Value = std::variant<std::monostate, int, float, bool, std::string, GameObject*, Component*>;

const char* valueKindName(ValueKind kind);
ValueKind kindOf(const Value& value);

/// Lenient conversions used where outside input meets typed fields: numbers convert
/// between int and float (toward zero), flags accept 0/1; anything else gives nullopt.
std::optional<int> asInt(const Value& value);
std::optional<float> asFloat(const Value& value);
std::optional<bool> asBool(const Value& value);
std::optional<std::string> asString(const Value& value);
/// Text form for reports: numbers in plain decimal, flags as true/false, objects by path,
/// components as "path (Type)".
std::string toDisplayString(const Value& value);

/// True when a value of kind `given` can be handed to a field or argument of kind `wanted`:
/// the same kind, an int where a float goes, none for an object or component (an empty
/// reference), or an object for a component (the object's component of that type).
bool fitsKind(ValueKind wanted, ValueKind given);

}  // namespace tv
