#include "platform/core/type_info.hpp"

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

}  // namespace tv
