#include "player/road_watch.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "player/road_guide.hpp"
#include "state/tags.hpp"
#include "traffic/AICarScript.hpp"
#include "traffic/AICarStraightScript.hpp"
#include "traffic/TrafficController.hpp"

namespace tv {
namespace {

// A car's speed is judged over this much game time: cars are moved once a frame and the driver
// looks once a physics step, so a single step would see them jump and stand still in turn.
constexpr float kSpeedWindow = 0.2f;
// Faster than this along the road between two looks is a car put back on its path, not driving.
constexpr float kFastestCar = 120;
constexpr float kRefreshEvery = 1;  ///< seconds of game time between looks at a changed scene

bool isCar(const GameObject& o) {
    // A driver never stands alone on its object (a car carries its body or collider and its model
    // beside it): the scenery's props, each a lone model, are passed over without a type test.
    if (o.components().size() < 2)
        return false;
    return o.getComponent<TrafficController>() || o.getComponent<AICarStraightScript>() ||
           o.getComponent<AICarScript>() || o.getComponent<VehicleController>();
}

bool belongsTo(const GameObject& o, const GameObject& root) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &root)
            return true;
    return false;
}

// Something last placed well beyond what the driver looks at cannot have come into view since,
// however fast both drive: it is placed again only now and then.
constexpr float kOutOfViewMargin = 150;  ///< scene units beyond the watched stretch
constexpr float kOutOfViewLook = 0.5f;   ///< seconds of game time between places of such a thing

}  // namespace

bool RoadWatch::farOff(const Tracked& t, float selfS, float time) {
    if (t.lastTime < 0 || time < t.lastTime || time - t.lastTime >= kOutOfViewLook)
        return false;
    return t.lastS < selfS - kBehind - kOutOfViewMargin || t.lastS > selfS + kAhead + kOutOfViewMargin;
}

void RoadWatch::track(GameObject& object, bool hazard, std::vector<Tracked>& into) const {
    Tracked t;
    for (const Tracked& known : tracked_)
        if (known.object.get() == &object)
            t = known;
    t.object = &object;
    t.hazard = hazard;
    // The footprint of the solid boxes (a car and what it carries, a ramp on a lorry), or of the
    // volume itself for a hazard, in the object's own axes.
    std::vector<BoxCollider*> boxes;
    object.getComponentsInChildren(boxes);
    bool any = false;
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const BoxCollider* box : boxes) {
        if (box->isTrigger() != hazard || (hazard && &box->gameObject() != &object))
            continue;
        const Transform& bt = box->gameObject().transform();
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                 (corner & 4) ? 0.5f : -0.5f);
            const glm::vec3 world = bt.transformPoint(box->center() + box->size() * sign);
            const glm::vec3 local = object.transform().inverseTransformPoint(world);
            lo = glm::min(lo, glm::vec2(local.x, local.z));
            hi = glm::max(hi, glm::vec2(local.x, local.z));
            any = true;
        }
    }
    if (any) {
        t.minXZ = lo;
        t.maxXZ = hi;
    }
    into.push_back(t);
}

bool RoadWatch::watches(const GameObject& o, const GameObject& self, bool& hazard) {
    if (!o.activeInHierarchy() || o.destroyPending())
        return false;
    hazard = o.compareTag(tags::Crash);
    return (hazard || isCar(o)) && !belongsTo(o, self);
}

bool RoadWatch::onlyRetagsKeptTheSameThings(const Scene& scene, const GameObject& self) const {
    // A level has tens of thousands of objects, and the lane zones retag the traffic every second
    // or so. While the structure stands, only the retagged objects can have started or stopped
    // being watched; when none did, the list stays as it is (in the scene's order).
    std::span<GameObject* const> retagged;
    if (scene.structureStamp() != structure_ || !scene.retaggedAfter(retagsSeen_, retagged))
        return false;
    for (const GameObject* o : retagged) {
        bool hazard = false;
        const bool wanted = watches(*o, self, hazard);
        const auto known = std::find_if(tracked_.begin(), tracked_.end(),
                                        [o](const Tracked& t) { return t.object.get() == o; });
        if (wanted != (known != tracked_.end()) || (wanted && known->hazard != hazard))
            return false;
    }
    return true;
}

void RoadWatch::refresh(Scene& scene, const GameObject& self, float time) {
    const uint64_t stamp = scene.contentsStamp();
    if (stamp == stamp_ || (time - lastRefresh_ < kRefreshEvery && !tracked_.empty()))
        return;
    stamp_ = stamp;
    lastRefresh_ = time;
    std::vector<Tracked>& next = scratch_;
    next.clear();
    if (onlyRetagsKeptTheSameThings(scene, self)) {
        // The same things as before: their footprints are measured again all the same.
        for (const Tracked& t : tracked_)
            if (GameObject* o = t.object.get())
                track(*o, t.hazard, next);
    } else {
        for (const auto& owned : scene.objects()) {
            GameObject* o = owned.get();
            bool hazard = false;
            if (o && watches(*o, self, hazard))
                track(*o, hazard, next);
        }
    }
    structure_ = scene.structureStamp();
    retagsSeen_ = scene.retagCount();
    tracked_.swap(next);
}

void RoadWatch::observe(const RoadGuide& road, float selfS, float time) {
    seen_.clear();
    for (Tracked& t : tracked_) {
        const GameObject* o = t.object.get();
        if (!o || !o->activeInHierarchy())
            continue;
        if (farOff(t, selfS, time))
            continue;
        const Transform& tr = o->transform();
        const glm::vec2 mid = (t.minXZ + t.maxXZ) * 0.5f;
        const glm::vec2 half = (t.maxXZ - t.minXZ) * 0.5f;
        const RoadGuide::Place place = road.locate(tr.transformPoint({mid.x, 0, mid.y}), t.segment);
        t.segment = place.segment;
        if (t.lastTime < 0 || time - t.lastTime >= kSpeedWindow || time < t.lastTime) {
            if (t.lastTime >= 0 && time > t.lastTime) {
                const float v = (place.s - t.lastS) / (time - t.lastTime);
                const float drift = (place.x - t.lastX) / (time - t.lastTime);
                if (std::fabs(v) < kFastestCar) {
                    t.speed = v;
                    t.drift = drift;
                }
            }
            t.lastS = place.s;
            t.lastX = place.x;
            t.lastTime = time;
        }
        if (place.s < selfS - kBehind || place.s > selfS + kAhead)
            continue;
        // The footprint turned to the road: a car across the lanes takes up more of them.
        const glm::vec3 along = road.directionAt(place.s, place.segment);
        const glm::vec3 forward = tr.forward();
        const float c = std::fabs(forward.x * along.x + forward.z * along.z);
        const float s = std::fabs(forward.x * along.z - forward.z * along.x);
        SeenObstacle seen;
        seen.s = place.s;
        seen.x = place.x;
        seen.halfLength = c * half.y + s * half.x;
        seen.halfWidth = s * half.y + c * half.x;
        seen.speed = t.hazard ? 0 : t.speed;
        seen.drift = t.hazard ? 0 : t.drift;
        seen.hazard = t.hazard;
        seen_.push_back(seen);
    }
}

}  // namespace tv
