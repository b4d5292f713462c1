#pragma once
#include <string>

#include "platform/core/component.hpp"

namespace tv {

/// Stands in for a scene whose content is not built yet: it names the scene in the log and,
/// when `nextScene` is set, moves on to it after `delay` seconds (the start scene moves on to the menu).
class PlaceholderFlow : public Behaviour<PlaceholderFlow> {
  public:
    static constexpr const char* kTypeName = "PlaceholderFlow";
    static void describe(TypeBuilder<PlaceholderFlow>& t) {
        t.field("nextScene", &PlaceholderFlow::nextScene).field("delay", &PlaceholderFlow::delay);
        t.op("MoveOn", &PlaceholderFlow::MoveOn).op("Open", &PlaceholderFlow::Open);
    }

    void start() override;
    void MoveOn();
    /// Loads the scene named `sceneName` (bound to the placeholder menu's buttons).
    void Open(const std::string& sceneName);

    std::string nextScene;  ///< scene to load, empty to stay
    float delay = 2;        ///< seconds of game time before moving on
};

}  // namespace tv
