#include "frontend/PlayerControllsSensitivity.hpp"

namespace tv {

void PlayerControllsSensitivity::describe(TypeBuilder<PlayerControllsSensitivity>&) {
    // No fields and no operations.
}

}  // namespace tv
