#pragma once
#include <string>

#include "platform/core/component.hpp"

namespace tv {

/// Lets a button load a scene by name (its scene binding passes the name): the busy indicator
/// turns and `picture`, when set, covers the screen until the scene changes at the end of the frame.
class SceneOpener : public Behaviour<SceneOpener> {
  public:
    static constexpr const char* kTypeName = "SceneOpener";
    static void describe(TypeBuilder<SceneOpener>& t) {
        t.field("picture", &SceneOpener::picture);
        t.op("Open", &SceneOpener::Open);
    }

    /// Loads the scene called `sceneName`.
    void Open(const std::string& sceneName);

    Ref<GameObject> picture;  ///< shown while the scene loads
};

}  // namespace tv
