/*
 * Fails the race for the player when this object's trigger meets a collider tagged Destination,
 * through the controller looked up once at start.
 */
#include "circuit/AiControllerScript.hpp"

#include "circuit/GamePlay.hpp"
#include "platform/physics/collider.hpp"
#include "state/tags.hpp"

namespace tv {

void AiControllerScript::describe(TypeBuilder<AiControllerScript>& t) {
    t.field("GameScript", &AiControllerScript::GameScript);
}

void AiControllerScript::start() {
    GameScript = scene().findObjectOfType<GamePlay>();
}

void AiControllerScript::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag(tags::Destination))
        return;
    // In a scene without a race controller the contact does nothing.
    if (GamePlay* race = GameScript.get())
        race->MissionFailed();
}

}  // namespace tv
