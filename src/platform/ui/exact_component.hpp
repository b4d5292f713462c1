#pragma once
#include <type_traits>

#include "platform/core/game_object.hpp"

namespace tv {

/// The first component of exactly type T on `object`, or nullptr. For the final UI component
/// classes this finds what getComponent<T> finds, by comparing type tables instead of casting,
/// which keeps the per-frame walk over a busy interface cheap.
template <class T>
T* exactComponent(const GameObject& object) {
    static_assert(std::is_final_v<T>, "only a final class has no subclasses an exact match would miss");
    const TypeInfo* wanted = &T::staticType();
    for (const auto& component : object.components())
        if (&component->type() == wanted)
            return static_cast<T*>(component.get());
    return nullptr;
}

}  // namespace tv
