#pragma once
#include "platform/core/component.hpp"

namespace tv {

/// Hides a tips panel four seconds of game time after it starts.
class PANEL_OFF : public Behaviour<PANEL_OFF> {
  public:
    static constexpr const char* kTypeName = "PANEL_OFF";
    static void describe(TypeBuilder<PANEL_OFF>& t) {
        t.field("tipCanVas", &PANEL_OFF::tipCanVas);
        t.op("Tip", &PANEL_OFF::Tip);
    }

    /// Seconds of game time the tips stay.
    static constexpr float kTipSeconds = 4;

    void start() override;
    /// Hides the tips panel.
    void Tip();

    Ref<GameObject> tipCanVas;  ///< the tips panel
};

}  // namespace tv
