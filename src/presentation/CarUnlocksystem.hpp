#pragma once
#include "platform/core/component.hpp"

namespace tv {

/// A marker the garage carries for its unlocking: it has no behaviour of its own (buying and
/// unlocking are the menu's), and its two counters stay 0.
class CarUnlocksystem : public Behaviour<CarUnlocksystem> {
  public:
    static constexpr const char* kTypeName = "CarUnlocksystem";
    static void describe(TypeBuilder<CarUnlocksystem>& t);

    /// The two counters, for snapshots; nothing changes them.
    int counter() const { return i; }
    int vehicle() const { return currentVehicle; }

  private:
    int i = 0;
    int currentVehicle = 0;
};

}  // namespace tv
