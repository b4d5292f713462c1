/*
 * Looks up a component class's fields and operations by linear search in declaration order, so the
 * earlier of two entries sharing a name wins. The returned pointers lead into the tables' vectors,
 * and adding another entry may invalidate them.
 */
#include "platform/core/type_info.hpp"

#include "platform/core/game_object.hpp"

namespace tv {

const FieldInfo* TypeInfo::field(std::string_view name) const {
    for (const auto& f : fields_)
        if (f.name == name)
            return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view name) const {
    for (const auto& op : operations_)
        if (op.name == name)
            return &op;
    return nullptr;
}

const OperationInfo* TypeInfo::operation(const MemberKey& member) const {
    for (const auto& op : operations_)
        if (op.member == member)
            return &op;
    return nullptr;
}

namespace detail {
// Destroyed components can still be in the list, so they are passed over before the test runs.
Component* firstComponentWhere(const GameObject& object, bool (*test)(const Component&)) {
    for (const auto& c : object.components())
        if (!c->destroyed() && test(*c))
            return c.get();
    return nullptr;
}
GameObject* objectOf(Component& component) {
    return &component.gameObject();
}
}  // namespace detail

}  // namespace tv
