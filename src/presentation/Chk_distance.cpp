/*
 * Adds nothing to the type's description, whose body is empty.
 */
#include "presentation/Chk_distance.hpp"

namespace tv {

void Chk_distance::describe(TypeBuilder<Chk_distance>&) {}

}  // namespace tv
