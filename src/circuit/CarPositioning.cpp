#include "circuit/CarPositioning.hpp"

namespace tv {

void CarPositioning::describe(TypeBuilder<CarPositioning>& t) {
    t.field("i", &CarPositioning::i);
}

}  // namespace tv
