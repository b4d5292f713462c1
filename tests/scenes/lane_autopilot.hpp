#pragma once
// A test driver for the player's car in a traffic-racer level: full throttle, and each physics
// step the lane whose next obstacle (a traffic car, a rival, a closed stretch) lies furthest ahead,
// steered to through the same driving input a keyboard gives.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/surface/platform.hpp"
#include "scenes/level_road.hpp"
#include "state/tags.hpp"
#include "traffic/AICarStraightScript.hpp"
#include "traffic/TrafficController.hpp"

namespace tv::testing {

class LaneAutopilot : public Behaviour<LaneAutopilot> {
  public:
    static constexpr const char* kTypeName = "LaneAutopilot";
    static constexpr float kLookAhead = 70;  ///< scene units

    void start() override {
        for (TrafficController* car : scene().findObjectsOfType<TrafficController>())
            obstacles_.push_back({&car->gameObject(), 4});
        for (AICarStraightScript* rival : scene().findObjectsOfType<AICarStraightScript>())
            obstacles_.push_back({&rival->gameObject(), 4});
        // A closed stretch counts from its start to its end, with the barriers across the lane.
        for (GameObject* zone : scene().findAllWithTag(tags::Crash))
            obstacles_.push_back({zone, 26, true});
    }

    void fixedUpdate() override {
        const glm::vec3 at = transform().position() - road.frame.origin;
        const float s = glm::dot(at, road.frame.forward);
        const float x = glm::dot(at, road.frame.right);
        const int best = clearestLane(s);
        const float error = road.laneCentre(best) - x;
        const float wanted = std::clamp(error * 2.5f, -12.0f, 12.0f);
        const float relative = transform().heading() - RoadFrame::kHeading;
        // Boxed in: ease off rather than run into the car ahead.
        const bool boxedIn = roomAhead(best, s) < 18;
        platform().driving.hold(boxedIn ? 0.0f : 1.0f, boxedIn ? 0.5f : 0.0f,
                                std::clamp((wanted - relative) * 0.12f, -1.0f, 1.0f));
        lane = best;
    }

    RoadLayout road;
    int lane = 1;

  private:
    // The lane with the most room ahead; staying put wins ties, so the car does not weave.
    int clearestLane(float s) const {
        int best = lane;
        float bestRoom = roomAhead(lane, s) + 5;
        for (int l = road.firstOwnLane(); l < road.lanes; ++l) {
            const float room = roomAhead(l, s) - std::abs(l - lane) * 4.0f;
            if (room > bestRoom) {
                best = l;
                bestRoom = room;
            }
        }
        return best;
    }
    float roomAhead(int l, float s) const {
        float room = kLookAhead;
        for (const Obstacle& o : obstacles_) {
            const GameObject* obstacle = o.object.get();
            if (!obstacle || !obstacle->activeInHierarchy())
                continue;
            const glm::vec3 p = obstacle->transform().position() - road.frame.origin;
            const float ahead = glm::dot(p, road.frame.forward) - s;
            const float across = glm::dot(p, road.frame.right);
            if (ahead + o.halfLength > -3 && ahead - o.halfLength < room + (o.ends ? 200 : 0) &&
                std::abs(across - road.laneCentre(l)) < road.laneWidth * 0.85f)
                // A crash zone ends the level: any car is better than that.
                room = std::min(room, std::max(ahead - o.halfLength, 0.0f) - (o.ends ? 200 : 0));
        }
        return room;
    }

    struct Obstacle {
        Ref<GameObject> object;
        float halfLength;   ///< along the road, scene units
        bool ends = false;  ///< running into it ends the level
    };
    std::vector<Obstacle> obstacles_;
};

}  // namespace tv::testing
