#pragma once
#include "platform/core/component.hpp"

namespace tv {

/// A marker on the car-choosing screen: it has no behaviour of its own (choosing is the menu's).
class Car_Selctio : public Behaviour<Car_Selctio> {
  public:
    static constexpr const char* kTypeName = "Car_Selctio";
    static void describe(TypeBuilder<Car_Selctio>& t);
};

}  // namespace tv
