/*
 * Turns the raw pointers from pathPoints into Ref handles, in the order it returns them.
 */
#include "traffic/path_builder.hpp"

namespace tv {

std::vector<Ref<GameObject>> pathFrom(const GameObject* group) {
    std::vector<Ref<GameObject>> path;
    if (!group)
        return path;
    for (GameObject* point : pathPoints(*group))
        path.emplace_back(point);
    return path;
}

}  // namespace tv
