#include "platform/vehicle/wheel_visual.hpp"

#include "platform/core/game_object.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace tv {
namespace {

const glm::quat kHalfTurn = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));

/// True when `holder` stands on `body` unturned and unscaled, and `body` at the top of the
/// hierarchy unscaled: the holder's own axes are then the body's, in world units.
bool plainMount(const Transform& holder, const Transform* body) {
    return body && holder.parent() == body && !body->parent() && body->localScale() == glm::vec3(1) &&
           holder.localRotation() == glm::quat(1, 0, 0, 0) && holder.localScale() == glm::vec3(1);
}

}  // namespace

void WheelVisual::start() {
    mesh_ = getComponent<MeshRenderer>();
}

void WheelVisual::lateUpdate() {
    // Placing a drawn wheel is for the eye alone: while its mesh is not drawn it waits. A
    // renderer that takes the mesh in later finds it placed by the next frame's late update.
    if (mesh_ && !mesh_->drawn())
        return;
    WheelCollider* wheel = wheel_.get();
    if (!wheel)
        return;
    Transform& t = transform();
    // A drawn wheel on its wheel's object, as cars are built, is placed in that object's own
    // axes from where the wheel stands on its body: no world placement to work out and undo.
    glm::vec3 position;
    glm::quat rotation;
    const Transform* holder = t.parent();
    const Rigidbody* body = wheel->attachedRigidbody();
    const bool local = holder == &wheel->transform() && body && plainMount(*holder, &body->transform()) &&
                       wheel->getBodyPose(position, rotation);
    if (local)
        position -= holder->localPosition();
    else
        wheel->getWorldPose(position, rotation);
    if (mirrored_)
        rotation = rotation * kHalfTurn;
    // A wheel at rest (a parked car asleep, a frame without a physics step) is already drawn
    // where it is, unless something moved the drawn wheel (or, placed in world terms, its car).
    if (placed_ && local == placedLocal_ && position == placedPosition_ && rotation == placedRotation_ &&
        t.changeCount() == placedChange_)
        return;
    if (local) {
        t.setLocalPosition(position);
        t.setLocalRotation(rotation);
    } else {
        t.setPositionAndRotation(position, rotation);
    }
    placed_ = true;
    placedLocal_ = local;
    placedPosition_ = position;
    placedRotation_ = rotation;
    placedChange_ = t.changeCount();
}

}  // namespace tv
