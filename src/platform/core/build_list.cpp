#include "platform/core/build_list.hpp"

namespace tv {

int BuildList::add(std::string name, SceneBuilder builder) {
    entries_.push_back({std::move(name), std::move(builder)});
    return size() - 1;
}

bool BuildList::replace(std::string_view name, SceneBuilder builder) {
    const int index = indexOf(name);
    if (index < 0)
        return false;
    entries_[index].builder = std::move(builder);
    return true;
}

// With duplicate names the lowest index wins, so replace() never reaches a later twin.
int BuildList::indexOf(std::string_view name) const {
    for (int i = 0; i < size(); ++i)
        if (entries_[i].name == name)
            return i;
    return -1;
}

const std::string& BuildList::nameOf(int index) const {
    static const std::string none;
    return contains(index) ? entries_[index].name : none;
}

const SceneBuilder& BuildList::builderOf(int index) const {
    // Calling an empty std::function throws, so test the result before use.
    static const SceneBuilder none;
    return contains(index) ? entries_[index].builder : none;
}

}  // namespace tv
