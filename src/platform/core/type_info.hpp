#pragma once
#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/field_traits.hpp"
#include "platform/core/value.hpp"

namespace tv {

class Component;
class GameObject;

/// A member function identified by its bits, so that a delayed call written as
/// `invoke(&Car::Honk, 1)` finds the operation the table lists under "Honk".
struct MemberKey {
    std::array<unsigned char, 2 * sizeof(void*)> bytes{};
    bool operator==(const MemberKey&) const = default;

    template <class Fn>
    static MemberKey of(Fn fn) {
        static_assert(std::is_member_function_pointer_v<Fn> && sizeof(Fn) <= sizeof(bytes));
        MemberKey key;
        std::memcpy(key.bytes.data(), &fn, sizeof(Fn));
        return key;
    }
};

/// A public field reachable by its name (scenario `set`, snapshots, scene data). A list field is
/// addressed element by element, by index.
struct FieldInfo {
    std::string name;
    ValueKind kind = ValueKind::None;    ///< the field's kind; for a list, each element's
    bool list = false;                   ///< a list of values, objects or components
    std::string componentType;           ///< Component kind: the class referred to ("Text")
    std::vector<std::string> enumNames;  ///< an enumeration's value names, for 0, 1, 2...
    /// Element `index` of a list; a plain field ignores the index.
    std::function<Value(const Component&, std::size_t index)> get;
    /// Writes element `index` (a plain field ignores it); false when the value does not fit.
    /// Empty for a read-only field.
    std::function<bool(Component&, std::size_t index, const Value&)> set;
    /// Number of elements of a list (empty for a plain field).
    std::function<std::size_t(const Component&)> size;

    bool readOnly() const { return !set; }
    /// Elements in a list; 1 for a plain field.
    std::size_t count(const Component& c) const { return size ? size(c) : 1; }
    Value read(const Component& c, std::size_t index = 0) const { return get(c, index); }
    /// False when the field is read-only, the index is past the end of a list, or the value
    /// does not fit the field.
    bool write(Component& c, const Value& value, std::size_t index = 0) const {
        return set && index < count(c) && set(c, index, value);
    }
};

/// An operation callable by name: delayed calls, button bindings, scenario `call`.
struct OperationInfo {
    std::string name;
    ValueKind argument = ValueKind::None;  ///< None: takes no argument
    std::string argumentType;              ///< Component argument: the class it takes
    MemberKey member;                      ///< the member function behind it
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
    /// The operation that calls this member function, or nullptr when the table does not list it.
    const OperationInfo* operation(const MemberKey& member) const;

    void addField(FieldInfo field) { fields_.push_back(std::move(field)); }
    void addOperation(OperationInfo op) { operations_.push_back(std::move(op)); }
    FieldInfo& lastField() { return fields_.back(); }

  private:
    std::string name_;
    std::vector<FieldInfo> fields_;
    std::vector<OperationInfo> operations_;
};

/// Fills a TypeInfo from a component class's `describe` function:
///   static void describe(TypeBuilder<Car>& t) {
///       t.field("speed", &Car::speed).field("wheels", &Car::wheels).field("mode", &Car::mode)
///           .names({"Road", "Track"});
///       t.reading("rpm", &Car::rpm);
///       t.op("Honk", &Car::Honk).op("ShowPanel", &Car::ShowPanel);
///   }
/// Fields may be int, float, bool, std::string, an enumeration, Ref<GameObject>, Ref<C> for any
/// component class C, a Prefab or MaterialPtr (shown by name, read-only), or a std::vector or
/// std::array of any of these.
template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// A field read and written by name.
    template <class M>
    TypeBuilder& field(std::string name, M T::*member) {
        using Traits = FieldTraits<M>;
        static_assert(Traits::kSupported,
                      "fields by name are int, float, bool, std::string, enums, Ref<GameObject>, "
                      "Ref<Component type>, or a std::vector / std::array of those");
        FieldInfo info = describeKind<M>(std::move(name));
        info.get = [member](const Component& c, std::size_t i) {
            return Traits::read(static_cast<const T&>(c).*member, i);
        };
        info.set = [member](Component& c, std::size_t i, const Value& v) {
            return Traits::write(static_cast<T&>(c).*member, i, v);
        };
        if constexpr (Traits::kList)
            info.size = [member](const Component& c) {
                return Traits::size(static_cast<const T&>(c).*member);
            };
        if constexpr (requires { requires Traits::kReadOnly; })
            info.set = nullptr;
        info_.addField(std::move(info));
        return *this;
    }

    /// A field that scenarios and snapshots may read but never write, through a const getter:
    ///   t.reading("speed", &VehicleController::speed);
    template <class Getter>
    TypeBuilder& reading(std::string name, Getter getter) {
        using M = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
        using Traits = FieldTraits<M>;
        static_assert(Traits::kSupported && !Traits::kList, "readings are single values");
        FieldInfo info = describeKind<M>(std::move(name));
        info.get = [getter](const Component& c, std::size_t i) {
            return Traits::read(std::invoke(getter, static_cast<const T&>(c)), i);
        };
        info_.addField(std::move(info));
        return *this;
    }

    /// A field reached through a getter and a setter, for members that keep an invariant on
    /// every write (a fill clamped to 0..1, a value kept in its range):
    ///   t.property("fillAmount", &Image::fillAmount, &Image::setFillAmount);
    template <class Getter, class Setter>
    TypeBuilder& property(std::string name, Getter getter, Setter setter) {
        using M = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
        using Traits = FieldTraits<M>;
        static_assert(Traits::kSupported && !Traits::kList, "properties are single values");
        FieldInfo info = describeKind<M>(std::move(name));
        info.get = [getter](const Component& c, std::size_t i) {
            return Traits::read(std::invoke(getter, static_cast<const T&>(c)), i);
        };
        info.set = [getter, setter](Component& c, std::size_t i, const Value& v) {
            M current = std::invoke(getter, static_cast<const T&>(c));
            if (!Traits::write(current, i, v))
                return false;
            std::invoke(setter, static_cast<T&>(c), std::move(current));
            return true;
        };
        info_.addField(std::move(info));
        return *this;
    }

    /// Makes the field declared last read-only by name (engine readouts: speed, rpm, gear).
    TypeBuilder& readOnly() {
        info_.lastField().set = nullptr;
        return *this;
    }

    /// Names the values 0, 1, 2... of the enumeration field declared last: snapshots show the
    /// name, and a scenario may set it by name or by number (numbers outside the list are refused).
    TypeBuilder& names(std::initializer_list<const char*> valueNames) {
        FieldInfo& f = info_.lastField();
        f.enumNames.assign(valueNames.begin(), valueNames.end());
        if (f.set) {
            auto plain = std::move(f.set);
            f.set = [plain, names = f.enumNames](Component& c, std::size_t i, const Value& v) {
                const std::optional<int> n = enumIndex(names, v);
                return n && plain(c, i, Value(*n));
            };
        }
        return *this;
    }

    TypeBuilder& op(std::string name, void (T::*fn)()) {
        add(std::move(name), ValueKind::None, fn, [fn](Component& c, const Value&) {
            (static_cast<T&>(c).*fn)();
            return true;
        });
        return *this;
    }
    TypeBuilder& op(std::string name, void (T::*fn)(int)) { return scalar<int>(std::move(name), fn); }
    TypeBuilder& op(std::string name, void (T::*fn)(float)) { return scalar<float>(std::move(name), fn); }
    TypeBuilder& op(std::string name, void (T::*fn)(bool)) { return scalar<bool>(std::move(name), fn); }
    TypeBuilder& op(std::string name, void (T::*fn)(const std::string&)) {
        return scalar<std::string>(std::move(name), fn);
    }
    /// An operation taking an object or a component (a panel, a text): a button may pass an
    /// object for a component argument, and the object's component of that type arrives.
    template <class A>
    TypeBuilder& op(std::string name, void (T::*fn)(A*)) {
        using Traits = FieldTraits<Ref<A>>;
        static_assert(Traits::kSupported, "operations take a GameObject* or a pointer to a component");
        add(std::move(name), Traits::kKind, fn, [fn](Component& c, const Value& v) {
            Ref<A> argument;
            if (!Traits::write(argument, 0, v))
                return false;
            (static_cast<T&>(c).*fn)(argument.get());
            return true;
        });
        if constexpr (Traits::kKind == ValueKind::Component)
            lastOperation().argumentType = Traits::typeName();
        return *this;
    }

  private:
    static std::optional<int> enumIndex(const std::vector<std::string>& names, const Value& v) {
        if (auto* s = std::get_if<std::string>(&v)) {
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == *s)
                    return static_cast<int>(i);
            return std::nullopt;
        }
        const std::optional<int> n = asInt(v);
        if (!n || *n < 0 || *n >= static_cast<int>(names.size()))
            return std::nullopt;
        return n;
    }

    template <class M>
    static FieldInfo describeKind(std::string name) {
        using Traits = FieldTraits<M>;
        FieldInfo info;
        info.name = std::move(name);
        info.kind = Traits::kKind;
        info.list = Traits::kList;
        if constexpr (Traits::kKind == ValueKind::Component)
            info.componentType = Traits::typeName();
        return info;
    }

    template <class Fn>
    void add(std::string name, ValueKind kind, Fn fn, std::function<bool(Component&, const Value&)> call) {
        info_.addOperation({std::move(name), kind, {}, MemberKey::of(fn), std::move(call)});
    }
    OperationInfo& lastOperation() { return const_cast<OperationInfo&>(info_.operations().back()); }

    template <class A, class Fn>
    TypeBuilder& scalar(std::string name, Fn fn) {
        add(std::move(name), FieldTraits<A>::kKind, fn, [fn](Component& c, const Value& v) {
            A argument{};
            if (!FieldTraits<A>::write(argument, 0, v))
                return false;
            (static_cast<T&>(c).*fn)(argument);
            return true;
        });
        return *this;
    }

    TypeInfo& info_;
};

}  // namespace tv
