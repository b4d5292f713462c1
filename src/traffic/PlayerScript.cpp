/*
 * Steps a target along a path by distance. The path is built once at start, and each update then
 * compares the object's position with Target and moves counter and Target on together.
 */
#include "traffic/PlayerScript.hpp"

#include "traffic/path_builder.hpp"

namespace tv {

void PlayerScript::describe(TypeBuilder<PlayerScript>& t) {
    t.field("path", &PlayerScript::path)
        .field("PathGroup", &PlayerScript::PathGroup)
        .field("Target", &PlayerScript::Target)
        .field("counter", &PlayerScript::counter)
        .field("DstanceFromPoint", &PlayerScript::DstanceFromPoint);
    t.op("NextPoint", &PlayerScript::NextPoint);
}

void PlayerScript::start() {
    path = pathFrom(PathGroup.get());
    // A counter outside the path leaves Target as the scene set it.
    if (counter >= 0 && counter < static_cast<int>(path.size()))
        Target = path[static_cast<std::size_t>(counter)];
}

void PlayerScript::update() {
    NextPoint();
}

void PlayerScript::NextPoint() {
    const GameObject* target = Target.get();
    // The size is cast to int before the subtraction, so an empty path gives -1 and returns here
    // instead of wrapping to a huge number.
    if (!target || counter >= static_cast<int>(path.size()) - 1)
        return;
    if (glm::distance(transform().position(), target->transform().position()) > DstanceFromPoint)
        return;
    ++counter;
    Target = path[static_cast<std::size_t>(counter)];
}

}  // namespace tv
