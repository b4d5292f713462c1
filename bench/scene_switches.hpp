#pragma once
// Switching whole kinds of component off in a benchmark's scene, for a baseline that does the same
// work without them, and counting what was there.
#include "platform/core/scene.hpp"

namespace tv::bench {

/// A list of component types, such as the dressing of a menu or the rules of a level.
template <class... Ts>
struct Kinds {};

/// Switches off every active component of the kinds `Ts` in `scene`.
template <class... Ts>
void switchOffAll(Scene& scene, Kinds<Ts...>) {
    const auto off = [&scene]<class T>(T*) {
        for (T* c : scene.findObjectsOfType<T>())
            c->setEnabled(false);
    };
    (off(static_cast<Ts*>(nullptr)), ...);
}

/// How many active components of the kinds `Ts` there are in `scene`, all together.
template <class... Ts>
int countAll(Scene& scene, Kinds<Ts...>) {
    return (0 + ... + static_cast<int>(scene.findObjectsOfType<Ts>().size()));
}

}  // namespace tv::bench
