/*
 * Queues timed Off and On calls on the car body when a collision passes the tag check.
 */
#include "traffic/newScriptMovment.hpp"

#include "platform/physics/collision.hpp"
#include "platform/physics/rigidbody.hpp"
#include "state/tags.hpp"

namespace tv {

void newScriptMovment::describe(TypeBuilder<newScriptMovment>& t) {
    t.field("chasis", &newScriptMovment::chasis);
    t.op("On", &newScriptMovment::On).op("Off", &newScriptMovment::Off);
}

void newScriptMovment::onCollisionEnter(const Collision& collision) {
    // The body that hit us: the object carrying its rigid body, or the collider's own object.
    const GameObject* other = collision.rigidbody ? &collision.rigidbody->gameObject() : collision.gameObject;
    if (!other || !(other->compareTag(tags::left) || other->compareTag(tags::Traffic)))
        return;
    // All delays count from the knock, so the body is hidden for 0.2 s each time, from 0.2 to 0.4
    // for example. The series must end with On, or the body would stay hidden.
    invoke(&newScriptMovment::Off, 0.2f);
    invoke(&newScriptMovment::On, 0.4f);
    invoke(&newScriptMovment::Off, 0.5f);
    invoke(&newScriptMovment::On, 0.7f);
    invoke(&newScriptMovment::Off, 0.9f);
    invoke(&newScriptMovment::On, 1.1f);
}

// Sets the state outright instead of toggling it, so overlapping series still end with the body
// shown.
void newScriptMovment::On() {
    if (GameObject* body = chasis.get())
        body->setActive(true);
}

void newScriptMovment::Off() {
    if (GameObject* body = chasis.get())
        body->setActive(false);
}

}  // namespace tv
