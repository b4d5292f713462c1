/*
 * Registers no fields, readings or operations: the description is empty.
 */
#include "presentation/Car_Selctio.hpp"

namespace tv {

void Car_Selctio::describe(TypeBuilder<Car_Selctio>&) {}

}  // namespace tv
