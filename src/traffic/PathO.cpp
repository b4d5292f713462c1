/*
 * Turns the path group's points into debug lines and spheres, appending to the caller's lists
 * without clearing them.
 */
#include "traffic/PathO.hpp"

#include "traffic/path_builder.hpp"

namespace tv {

void PathO::describe(TypeBuilder<PathO>& t) {
    t.field("path", &PathO::path).field("RayColor", &PathO::RayColor);
}

void PathO::drawPath(std::vector<DebugLine>& lines, std::vector<DebugSphere>& spheres) {
    path = pathFrom(&gameObject());
    const GameObject* previous = nullptr;
    for (const Ref<GameObject>& ref : path) {
        const GameObject* point = ref.get();
        // A missing point is bridged: for A, missing, C the drawing is one line from A to C and
        // one sphere at C.
        if (!point)
            continue;
        if (previous) {
            lines.push_back({previous->transform().position(), point->transform().position(), RayColor});
            spheres.push_back({point->transform().position(), kPointRadius, RayColor});
        }
        previous = point;
    }
}

}  // namespace tv
