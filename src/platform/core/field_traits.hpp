#pragma once
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/handle.hpp"
#include "platform/core/value.hpp"

namespace tv {

class Component;
class GameObject;

namespace detail {
/// The first live component on `object` that passes `test`, or nullptr.
Component* firstComponentWhere(const GameObject& object, bool (*test)(const Component&));
/// The object a component sits on.
GameObject* objectOf(Component& component);
}  // namespace detail

/// How a member of type M is read and written by name. kSupported is false for types a table
/// cannot hold; the TypeBuilder refuses those at compile time.
template <class M, class = void>
struct FieldTraits {
    static constexpr bool kSupported = false;
    static constexpr bool kList = false;
    static constexpr ValueKind kKind = ValueKind::None;
};

/// Numbers, flags and text.
template <class M>
struct ScalarTraits {
    static constexpr bool kSupported = true;
    static constexpr bool kList = false;
    static Value read(const M& m, std::size_t) { return Value(m); }
};

template <>
struct FieldTraits<int> : ScalarTraits<int> {
    static constexpr ValueKind kKind = ValueKind::Int;
    static bool write(int& m, std::size_t, const Value& v) {
        auto n = asInt(v);
        return n ? (m = *n, true) : false;
    }
};
template <>
struct FieldTraits<float> : ScalarTraits<float> {
    static constexpr ValueKind kKind = ValueKind::Float;
    static bool write(float& m, std::size_t, const Value& v) {
        auto f = asFloat(v);
        return f ? (m = *f, true) : false;
    }
};
template <>
struct FieldTraits<bool> : ScalarTraits<bool> {
    static constexpr ValueKind kKind = ValueKind::Bool;
    static bool write(bool& m, std::size_t, const Value& v) {
        auto b = asBool(v);
        return b ? (m = *b, true) : false;
    }
};
template <>
struct FieldTraits<std::string> : ScalarTraits<std::string> {
    static constexpr ValueKind kKind = ValueKind::String;
    static bool write(std::string& m, std::size_t, const Value& v) {
        auto s = asString(v);
        return s ? (m = std::move(*s), true) : false;
    }
};

/// Enumerations travel as their number.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr bool kSupported = true;
    static constexpr bool kList = false;
    static constexpr ValueKind kKind = ValueKind::Int;
    static Value read(const E& m, std::size_t) { return Value(static_cast<int>(m)); }
    static bool write(E& m, std::size_t, const Value& v) {
        auto n = asInt(v);
        return n ? (m = static_cast<E>(*n), true) : false;
    }
};

/// A reference to an object, or to a component of class C (a button, a text, a controller).
template <class C>
struct FieldTraits<Ref<C>> {
    static constexpr bool kSupported = std::is_same_v<C, GameObject> || std::is_class_v<C>;
    static constexpr bool kList = false;
    static constexpr ValueKind kKind =
        std::is_same_v<C, GameObject> ? ValueKind::Object : ValueKind::Component;

    static std::string typeName() {
        if constexpr (requires { C::kTypeName; })
            return C::kTypeName;
        else
            return "component";
    }
    static Value read(const Ref<C>& m, std::size_t) {
        if constexpr (std::is_same_v<C, GameObject>)
            return Value(m.get());
        else
            return Value(static_cast<Component*>(m.get()));
    }
    /// Takes an object, a component (for an object: its object), or none for an empty reference.
    /// For a component reference an object stands for its first component of class C.
    static bool write(Ref<C>& m, std::size_t, const Value& v) {
        if (std::holds_alternative<std::monostate>(v)) {
            m = nullptr;
            return true;
        }
        if constexpr (std::is_same_v<C, GameObject>) {
            if (auto* o = std::get_if<GameObject*>(&v))
                return m = *o, true;
            if (auto* c = std::get_if<Component*>(&v))
                return m = *c ? detail::objectOf(**c) : nullptr, true;
            return false;
        } else {
            if (auto* c = std::get_if<Component*>(&v)) {
                C* typed = *c ? dynamic_cast<C*>(*c) : nullptr;
                if (*c && !typed)
                    return false;
                return m = typed, true;
            }
            if (auto* o = std::get_if<GameObject*>(&v)) {
                if (!*o)
                    return m = nullptr, true;
                // A reference to any component takes the object's first one.
                Component* found = detail::firstComponentWhere(**o, [](const Component& c) {
                    if constexpr (std::is_same_v<C, Component>)
                        return (void)c, true;
                    else
                        return dynamic_cast<const C*>(&c) != nullptr;
                });
                if (!found)
                    return false;
                return m = static_cast<C*>(found), true;
            }
            return false;
        }
    }
};

/// Assets that scene content hands over in code (object templates, materials): a table shows
/// them by name and never writes them, since a name alone cannot make one.
template <class Asset, class NameOf>
struct NamedAssetTraits {
    static constexpr bool kSupported = true;
    static constexpr bool kList = false;
    static constexpr bool kReadOnly = true;
    static constexpr ValueKind kKind = ValueKind::String;
    static Value read(const Asset& asset, std::size_t) { return Value(NameOf{}(asset)); }
    static bool write(Asset&, std::size_t, const Value&) { return false; }
};

/// Lists: each element is read and written by index; a list's length is fixed by the scene.
template <class List, class Element>
struct ListTraits {
    using Item = FieldTraits<Element>;
    static constexpr bool kSupported = Item::kSupported && !Item::kList;
    static constexpr bool kList = true;
    static constexpr bool kReadOnly = requires { requires Item::kReadOnly; };
    static constexpr ValueKind kKind = Item::kKind;
    static std::string typeName() { return Item::typeName(); }
    static std::size_t size(const List& list) { return list.size(); }
    static Value read(const List& list, std::size_t i) {
        return i < list.size() ? Item::read(list[i], 0) : Value{};
    }
    static bool write(List& list, std::size_t i, const Value& v) {
        return i < list.size() && Item::write(list[i], 0, v);
    }
};
template <class E>
struct FieldTraits<std::vector<E>> : ListTraits<std::vector<E>, E> {};
template <class E, std::size_t N>
struct FieldTraits<std::array<E, N>> : ListTraits<std::array<E, N>, E> {};

/// Vectors of floats (an offset, a centre of mass) are fixed lists of their components,
/// addressed as name[0], name[1]...; a vector of four is a colour (below).
template <glm::length_t L, glm::qualifier Q>
struct FieldTraits<glm::vec<L, float, Q>> {
    using Vector = glm::vec<L, float, Q>;
    static constexpr bool kSupported = true;
    static constexpr bool kList = true;
    static constexpr ValueKind kKind = ValueKind::Float;
    static std::size_t size(const Vector&) { return static_cast<std::size_t>(L); }
    static Value read(const Vector& v, std::size_t i) {
        return i < size(v) ? Value(v[static_cast<glm::length_t>(i)]) : Value{};
    }
    static bool write(Vector& v, std::size_t i, const Value& value) {
        const std::optional<float> f = asFloat(value);
        if (i >= size(v) || !f)
            return false;
        v[static_cast<glm::length_t>(i)] = *f;
        return true;
    }
};

/// Four floats are a colour (red, green, blue, alpha) and travel as one text of four numbers
/// separated by blanks or commas ("1 0.5 0 1"), so that a palette can be a list of them. Writing
/// takes exactly four finite numbers.
template <>
struct FieldTraits<glm::vec4> {
    static constexpr bool kSupported = true;
    static constexpr bool kList = false;
    static constexpr ValueKind kKind = ValueKind::String;
    static Value read(const glm::vec4& c, std::size_t) {
        char text[96];
        std::snprintf(text, sizeof text, "%g %g %g %g", c.r, c.g, c.b, c.a);
        return Value(std::string(text));
    }
    static bool write(glm::vec4& c, std::size_t, const Value& v) {
        const std::string* text = std::get_if<std::string>(&v);
        if (!text)
            return false;
        glm::vec4 parsed;
        int used = 0;
        std::string spaced = *text;
        for (char& ch : spaced)
            if (ch == ',')
                ch = ' ';
        if (std::sscanf(spaced.c_str(), " %f %f %f %f %n", &parsed.r, &parsed.g, &parsed.b, &parsed.a,
                        &used) != 4 ||
            used != static_cast<int>(spaced.size()))
            return false;
        for (int i = 0; i < 4; ++i)
            if (!std::isfinite(parsed[i]))
                return false;
        c = parsed;
        return true;
    }
};

}  // namespace tv
