#include "player/NewRayCast.hpp"

#include "content/game_layers.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/raycast_hit.hpp"
#include "platform/surface/platform.hpp"
#include "player/Horn_script.hpp"
#include "state/object_names.hpp"
#include "state/pref_keys.hpp"
#include "state/tags.hpp"

namespace tv {
namespace {

// Where a pushed car heads for, relative to where it is, in scene axes (they fit the one-way
// roads, which run at a heading of about 207.5).
constexpr glm::vec3 kTrafficPush{50, 0, -50};
constexpr glm::vec3 kLeftPush{-70, 0, -50};
constexpr float kPushRate = 0.2f;  ///< share of the way per second

}  // namespace

void NewRayCast::describe(TypeBuilder<NewRayCast>& t) {
    t.field("hornchk", &NewRayCast::hornchk);
}

void NewRayCast::start() {
    if (platform().store.getInt(keys::OneWayLevels) != 1)
        return;
    hornchk = scene().find(names::HornButton);
    if (GameObject* button = hornchk.get())
        horn_ = button->getComponent<Horn_script>();
}

void NewRayCast::update() {
    // Read every frame: the lane clearing belongs to one-way levels only.
    if (platform().store.getInt(keys::OneWayLevels) != 1)
        return;
    const Horn_script* horn = horn_.get();
    if (!horn || !horn->horn)
        return;
    // The side rays are offset along the scene's x axis whatever the car's heading.
    const glm::vec3 origin = transform().localPosition();
    const glm::vec3 forward = transform().forward();
    for (const glm::vec3& offset : {glm::vec3(0), glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0)})
        clearLane(origin + offset, forward);
}

void NewRayCast::clearLane(const glm::vec3& origin, const glm::vec3& forward) {
    RaycastHit hit;
    if (!platform().physics.raycast(origin, forward, hit, kReach, layerMask(gameLayers::Traffic)))
        return;
    GameObject* car = hit.bodyObject;
    if (!car)
        return;
    Log& diagnostics = log();
    diagnostics.info("hitting");
    const float share = clamp01(kPushRate * time().deltaTime);
    Transform& t = car->transform();
    if (car->compareTag(tags::Traffic)) {
        t.setPosition(slerpVectors(t.position(), t.position() + kTrafficPush, share));
        diagnostics.info("trigerring");
    }
    if (car->compareTag(tags::left)) {
        diagnostics.info("trigerring");
        t.setPosition(slerpVectors(t.position(), t.position() + kLeftPush, share));
    }
}

}  // namespace tv
