#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/value.hpp"

namespace tv {

class Component;
class GameObject;

/// A public field reachable by its name (scenario `set`, snapshots, scene data).
struct FieldInfo {
    std::string name;
    ValueKind kind = ValueKind::None;
    std::function<Value(const Component&)> get;
    /// Returns false when the value cannot be converted to the field's kind.
    std::function<bool(Component&, const Value&)> set;
};

/// An operation callable by name: delayed calls, button bindings, scenario `call`.
struct OperationInfo {
    std::string name;
    ValueKind argument = ValueKind::None;  ///< None: takes no argument
    /// Returns false when the argument cannot be converted to the operation's kind.
    std::function<bool(Component&, const Value&)> call;
};

/// The name, fields and operations of one component class, declared once per class.
class TypeInfo {
  public:
    explicit TypeInfo(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<OperationInfo>& operations() const { return operations_; }
    const FieldInfo* field(std::string_view name) const;
    const OperationInfo* operation(std::string_view name) const;

    void addField(FieldInfo field) { fields_.push_back(std::move(field)); }
    void addOperation(OperationInfo op) { operations_.push_back(std::move(op)); }

  private:
    std::string name_;
    std::vector<FieldInfo> fields_;
    std::vector<OperationInfo> operations_;
};

namespace detail {
template <class M>
constexpr ValueKind fieldKind() {
    if constexpr (std::is_same_v<M, int>)
        return ValueKind::Int;
    else if constexpr (std::is_same_v<M, float>)
        return ValueKind::Float;
    else if constexpr (std::is_same_v<M, bool>)
        return ValueKind::Bool;
    else if constexpr (std::is_same_v<M, std::string>)
        return ValueKind::String;
    else if constexpr (std::is_same_v<M, Ref<GameObject>>)
        return ValueKind::Object;
    else
        return ValueKind::None;
}

template <class M>
bool assignField(M& member, const Value& value) {
    if constexpr (std::is_same_v<M, int>) {
        auto v = asInt(value);
        if (v)
            member = *v;
        return v.has_value();
    } else if constexpr (std::is_same_v<M, float>) {
        auto v = asFloat(value);
        if (v)
            member = *v;
        return v.has_value();
    } else if constexpr (std::is_same_v<M, bool>) {
        auto v = asBool(value);
        if (v)
            member = *v;
        return v.has_value();
    } else if constexpr (std::is_same_v<M, std::string>) {
        auto v = asString(value);
        if (v)
            member = *v;
        return v.has_value();
    } else {
        if (auto* object = std::get_if<GameObject*>(&value)) {
            member = *object;
            return true;
        }
        if (std::holds_alternative<std::monostate>(value)) {
            member = nullptr;
            return true;
        }
        return false;
    }
}

template <class M>
Value readField(const M& member) {
    if constexpr (std::is_same_v<M, Ref<GameObject>>)
        return Value(member.get());
    else
        return Value(member);
}
}  // namespace detail

/// Fills a TypeInfo from a component class's `describe` function:
///   static void describe(TypeBuilder<Car>& t) { t.field("speed", &Car::speed); t.op("Honk", &Car::Honk); }
template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& field(std::string name, M T::*member) {
        static_assert(detail::fieldKind<M>() != ValueKind::None,
                      "fields by name are int, float, bool, std::string or Ref<GameObject>");
        info_.addField(FieldInfo{
            std::move(name), detail::fieldKind<M>(),
            [member](const Component& c) { return detail::readField(static_cast<const T&>(c).*member); },
            [member](Component& c, const Value& v) {
                return detail::assignField(static_cast<T&>(c).*member, v);
            }});
        return *this;
    }

    /// A field reached through a getter and a setter, for members that keep an invariant on
    /// every write (a fill clamped to 0..1, a value kept in its range):
    ///   t.property("fillAmount", &Image::fillAmount, &Image::setFillAmount);
    template <class Getter, class Setter>
    TypeBuilder& property(std::string name, Getter getter, Setter setter) {
        using M = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
        static_assert(detail::fieldKind<M>() != ValueKind::None,
                      "fields by name are int, float, bool, std::string or Ref<GameObject>");
        info_.addField(FieldInfo{
            std::move(name), detail::fieldKind<M>(),
            [getter](const Component& c) {
                return detail::readField<M>(std::invoke(getter, static_cast<const T&>(c)));
            },
            [getter, setter](Component& c, const Value& v) {
                M current = std::invoke(getter, static_cast<const T&>(c));
                if (!detail::assignField(current, v))
                    return false;
                std::invoke(setter, static_cast<T&>(c), std::move(current));
                return true;
            }});
        return *this;
    }

    TypeBuilder& op(std::string name, void (T::*fn)()) {
        info_.addOperation({std::move(name), ValueKind::None, [fn](Component& c, const Value&) {
                                (static_cast<T&>(c).*fn)();
                                return true;
                            }});
        return *this;
    }
    TypeBuilder& op(std::string name, void (T::*fn)(int)) {
        return typed<int>(std::move(name), ValueKind::Int, fn);
    }
    TypeBuilder& op(std::string name, void (T::*fn)(float)) {
        return typed<float>(std::move(name), ValueKind::Float, fn);
    }
    TypeBuilder& op(std::string name, void (T::*fn)(bool)) {
        return typed<bool>(std::move(name), ValueKind::Bool, fn);
    }
    TypeBuilder& op(std::string name, void (T::*fn)(const std::string&)) {
        info_.addOperation({std::move(name), ValueKind::String, [fn](Component& c, const Value& v) {
                                auto s = asString(v);
                                if (!s)
                                    return false;
                                (static_cast<T&>(c).*fn)(*s);
                                return true;
                            }});
        return *this;
    }
    TypeBuilder& op(std::string name, void (T::*fn)(GameObject*)) {
        info_.addOperation({std::move(name), ValueKind::Object, [fn](Component& c, const Value& v) {
                                auto* object = std::get_if<GameObject*>(&v);
                                if (!object && !std::holds_alternative<std::monostate>(v))
                                    return false;
                                (static_cast<T&>(c).*fn)(object ? *object : nullptr);
                                return true;
                            }});
        return *this;
    }

  private:
    template <class A, class Fn>
    TypeBuilder& typed(std::string name, ValueKind kind, Fn fn) {
        info_.addOperation({std::move(name), kind, [fn](Component& c, const Value& v) {
                                std::optional<A> a;
                                if constexpr (std::is_same_v<A, int>)
                                    a = asInt(v);
                                else if constexpr (std::is_same_v<A, float>)
                                    a = asFloat(v);
                                else
                                    a = asBool(v);
                                if (!a)
                                    return false;
                                (static_cast<T&>(c).*fn)(*a);
                                return true;
                            }});
        return *this;
    }

    TypeInfo& info_;
};

}  // namespace tv
