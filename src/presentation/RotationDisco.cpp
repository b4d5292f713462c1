/*
 * Supplies an empty description, since the marker has no fields to register.
 */
#include "presentation/RotationDisco.hpp"

namespace tv {

void RotationDisco::describe(TypeBuilder<RotationDisco>&) {}

}  // namespace tv
