#pragma once
#include "platform/core/component.hpp"

namespace tv {

/// Shows its panel the first time it starts on a device ("Ftime" still 0), and never again.
class Congrats_panel : public Behaviour<Congrats_panel> {
  public:
    static constexpr const char* kTypeName = "Congrats_panel";
    static void describe(TypeBuilder<Congrats_panel>& t);

    void start() override;

    Ref<GameObject> panel;
};

}  // namespace tv
