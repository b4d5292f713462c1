#pragma once
#include "platform/core/component.hpp"

namespace tv {

/// Lets a scene's buttons show and hide panels (a hint panel's OK button hides it).
class PanelSwitch : public Behaviour<PanelSwitch> {
  public:
    static constexpr const char* kTypeName = "PanelSwitch";
    static void describe(TypeBuilder<PanelSwitch>& t) {
        t.op("Show", &PanelSwitch::Show).op("Hide", &PanelSwitch::Hide);
    }
    void Show(GameObject* panel);
    void Hide(GameObject* panel);
};

}  // namespace tv
