/*
 * Turns the tag of an entered trigger into one on/off state, which setOutside applies to the
 * scenery and the collider together; other tags change nothing.
 */
#include "traffic/TunnelTrafficControl.hpp"

#include "platform/physics/box_collider.hpp"
#include "state/tags.hpp"

namespace tv {

void TunnelTrafficControl::describe(TypeBuilder<TunnelTrafficControl>& t) {
    t.field("parentObj", &TunnelTrafficControl::parentObj)
        .field("myObjects", &TunnelTrafficControl::myObjects);
}

void TunnelTrafficControl::onTriggerEnter(Collider& other) {
    const GameObject& zone = other.gameObject();
    if (zone.compareTag(tags::tunnelStart))
        setOutside(false);
    else if (zone.compareTag(tags::tunnelExit))
        setOutside(true);
}

void TunnelTrafficControl::setOutside(bool outside) {
    // A reference that yields null is skipped, so the remaining objects still switch.
    for (const Ref<GameObject>& object : myObjects)
        if (GameObject* o = object.get())
            o->setActive(outside);
    // Only the collider is switched; the parent object's own active state is left alone.
    if (GameObject* parent = parentObj.get())
        if (BoxCollider* box = parent->getComponent<BoxCollider>())
            box->setEnabled(outside);
}

}  // namespace tv
