#pragma once
#include <vector>

#include "platform/core/game_object.hpp"

namespace tv {

/// The path of a driver or tracker: the active descendants of `group` in hierarchy order, depth
/// first, `group` itself excluded (empty when there is no group). Built once, at start.
std::vector<Ref<GameObject>> pathFrom(const GameObject* group);

}  // namespace tv
