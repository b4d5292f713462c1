#pragma once
#include <array>

#include "frontend/MenuManagerScippt.hpp"
#include "platform/core/component.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace tv {

/// The garage's card about the car on the stand: its name, a line about it, its place in the
/// lineup and three bars (top speed, acceleration, grip) measured against the rest of the
/// lineup. It follows the menu's `currentVehicle` and redraws only when that changes.
class GarageCarInfo : public Behaviour<GarageCarInfo> {
  public:
    static constexpr const char* kTypeName = "GarageCarInfo";
    static void describe(TypeBuilder<GarageCarInfo>& t) {
        t.field("menu", &GarageCarInfo::menu)
            .field("title", &GarageCarInfo::title)
            .field("blurb", &GarageCarInfo::blurb)
            .field("counter", &GarageCarInfo::counter)
            .field("bars", &GarageCarInfo::bars);
    }

    void update() override;
    /// Redraws the card for car `car` of the garage.
    void show(int car);

    Ref<MenuManagerScippt> menu;
    Ref<Text> title;                 ///< "Vela"
    Ref<Text> blurb;                 ///< one line about how it drives
    Ref<Text> counter;               ///< "2 / 9"
    std::array<Ref<Image>, 3> bars;  ///< filled 0..1: top speed, acceleration, grip

  private:
    int shown_ = -1;
};

}  // namespace tv
