#include "player/PlayetCollision.hpp"

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/collider.hpp"
#include "platform/physics/collision.hpp"
#include "platform/physics/rigidbody.hpp"
#include "player/PlayerTrigger.hpp"
#include "traffic/TrafficController.hpp"

namespace tv {
namespace {

// World axes, newtons for one physics step: a light traffic body is knocked up and away.
constexpr glm::vec3 kKnock{0, 50, 200};

}  // namespace

void PlayetCollision::describe(TypeBuilder<PlayetCollision>& t) {
    t.field("Metal_effectPrefab", &PlayetCollision::Metal_effectPrefab);
}

void PlayetCollision::onCollisionEnter(const Collision& collision) {
    if (!collision.collider)
        return;
    GameObject& car = collision.collider->bodyObject();
    if (!isCountedTraffic(car))
        return;
    if (auto* driver = collision.collider->gameObject().getComponent<TrafficController>())
        driver->setEnabled(false);
    // The car's own collision rule gives a body back to a traffic car that dropped its own; the
    // push waits for one rather than assuming it.
    if (auto* body = car.getComponent<Rigidbody>())
        body->addForce(kKnock, ForceMode::Force);
    if (Metal_effectPrefab && !collision.contacts.empty()) {
        const ContactPoint& contact = collision.contacts.front();
        const glm::quat upAlongNormal = glm::quat(glm::vec3(0, 1, 0), glm::normalize(contact.normal));
        if (GameObject* sparks = scene().instantiate(Metal_effectPrefab, contact.point, upAlongNormal))
            sparks->destroy(kSparkSeconds);
    }
    car.destroy(kWreckSeconds);
}

}  // namespace tv
