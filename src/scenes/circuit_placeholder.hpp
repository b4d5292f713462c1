#pragma once
#include "platform/core/component.hpp"

namespace tv {

/// Holds the circuit race's menu until the circuit race is built: it says so, and the player
/// leaves through its button or the back key, which show the loading panel that brings back the
/// traffic racer's menu.
class CircuitPlaceholder : public Behaviour<CircuitPlaceholder> {
  public:
    static constexpr const char* kTypeName = "CircuitPlaceholder";
    static void describe(TypeBuilder<CircuitPlaceholder>& t) {
        t.field("loadingPanel", &CircuitPlaceholder::loadingPanel);
        t.op("Leave", &CircuitPlaceholder::Leave);
    }

    void start() override;
    void update() override;
    /// Shows the loading panel (once).
    void Leave();

    Ref<GameObject> loadingPanel;  ///< carries the levelLoadingPanel that loads the menu
};

}  // namespace tv
