// The road tracks' traffic far from every racer, in the real race scene: moved along its route, it
// stands on the road over the hills as a car on its wheels does.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "circuit/GamePlay.hpp"
#include "content/game_layers.hpp"
#include "content/player_car.hpp"
#include "platform/core/layers.hpp"
#include "platform/physics/raycast_hit.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "scenes/circuit_track_table.hpp"
#include "scenes/scene_list.hpp"
#include "state/pref_keys.hpp"
#include "state/scene_names.hpp"
#include "support/game_fixture.hpp"
#include "traffic/AICarScript.hpp"
#include "traffic/traffic_detail.hpp"

namespace tv::testing {
namespace {

class CircuitTrafficDetail : public GameTest {
  protected:
    CircuitTrafficDetail() {
        registerGameScenes(engine.buildList());
        TrackTableLoad tracks = loadTrackTable(std::string(TV_SOURCE_DIR) + "/assets/circuit_tracks.json");
        useCircuitTrackTable(engine, std::move(tracks.table));
    }
    /// Loads the road race on `track` with three rivals, forwards, and gives its traffic detail.
    const TrafficDetail* startRoadRace(int track) {
        PrefStore& store = platform().store;
        store.setInt(keys::TrackNumber, track);
        store.setInt(keys::Reverse, 0);
        store.setInt(keys::TotalOpponents, 3);
        store.setInt(keys::MaxSpeed, 140);
        store.setInt(keys::MaxTourque, 6500);
        store.setInt(keys::AiMaxSpeed, 30);
        if (!engine.loadSceneNow(scenes::MyScene))
            return nullptr;
        engine.runFrame(0);
        return scene().findObjectOfType<TrafficDetail>();
    }
    /// Height of the road under `p`, or nothing.
    std::optional<float> roadUnder(const glm::vec3& p) {
        RaycastHit hit;
        if (!platform().physics.raycast(p + glm::vec3(0, 3, 0), {0, -1, 0}, hit, 10,
                                        layerMask(gameLayers::Ground)))
            return std::nullopt;
        return hit.point.y;
    }
};

// Summit Pass climbs thirty metres and comes down again. Each traffic car keeps, while it is far,
// the height over the road and the pitch of the road it had when it left its wheels.
TEST_F(CircuitTrafficDetail, FarTrafficStandsOnTheRoadOverTheHills) {
    const TrafficDetail* detail = startRoadRace(4);
    ASSERT_NE(detail, nullptr);
    std::map<const GameObject*, float> rideHeight;  // over the road, as each went far
    int checks = 0;
    float climbed = 0;
    for (int frame = 0; frame < 50 * 40; ++frame) {
        engine.runFrame(0.02f);
        for (const Ref<GameObject>& ref : detail->cars) {
            const GameObject* car = ref.get();
            if (!car || !detail->isFar(*car)) {
                rideHeight.erase(car);
                continue;
            }
            const Transform& t = car->transform();
            const std::optional<float> road = roadUnder(t.position());
            ASSERT_TRUE(road) << car->name() << " off the road";
            const auto known = rideHeight.find(car);
            if (known == rideHeight.end()) {
                rideHeight[car] = t.position().y - *road;
                continue;
            }
            SCOPED_TRACE(car->name() + " at " + std::to_string(frame * 0.02f) + " s");
            EXPECT_NEAR(t.position().y - *road, known->second, 0.06f);
            // Its pitch is the road's: the rise over two metres either way along its heading.
            const glm::vec3 level = glm::normalize(glm::vec3(t.forward().x, 0, t.forward().z));
            const std::optional<float> ahead = roadUnder(t.position() + level * 2.0f);
            const std::optional<float> behind = roadUnder(t.position() - level * 2.0f);
            if (ahead && behind) {
                const float grade = (*ahead - *behind) / 4;
                EXPECT_NEAR(t.forward().y, grade / std::sqrt(1 + grade * grade), 0.015f);
                climbed = std::max(climbed, std::fabs(grade));
            }
            ++checks;
        }
    }
    EXPECT_GT(checks, 5000);     // many far cars, most of the time
    EXPECT_GT(climbed, 0.025f);  // some of it on real slopes
    EXPECT_GT(detail->farCount(), 0);
}

// The player's car keeps the traffic ahead of it on its wheels from 300 m, as far as the eye goes
// in the haze, and the traffic behind it, out of sight, only from close by; the rivals only from
// their own, shorter distance. Harbour Run's traffic comes by the grid while the cars wait there.
TEST_F(CircuitTrafficDetail, TrafficInThePlayersSightIsOnItsWheelsAndNearARivalOnlyCloseBy) {
    const TrafficDetail* detail = startRoadRace(1);
    ASSERT_NE(detail, nullptr);
    const VehicleController* player = playerCarOf(scene());
    ASSERT_NE(player, nullptr);
    ASSERT_LT(detail->rivalNearDistance, detail->nearDistance);
    // Each car's distances as the frame begins: the racers move a little in the frame's physics
    // step before the detail is chosen (and a far car put back at its route's start moves a lot
    // after it).
    constexpr float kFrameMove = 2;
    struct Distances {
        float player = 0;
        float rival = 0;
        float bearing = 0;  ///< degrees off the player's car's heading, seen from above
    };
    auto distancesOf = [&](const GameObject& car) {
        const glm::vec3 way = car.transform().position() - player->transform().position();
        const glm::vec3 heading = player->transform().forward();
        const float bearing =
            glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(glm::vec2(way.x, way.z)),
                                                       glm::normalize(glm::vec2(heading.x, heading.z))),
                                              -1.0f, 1.0f)));
        Distances d{glm::length(way), 1e9f, bearing};
        for (const Ref<GameObject>& racer : detail->racers)
            if (racer && racer.get() != &player->gameObject())
                d.rival = std::min(d.rival,
                                   glm::length(racer->transform().position() - car.transform().position()));
        return d;
    };
    std::vector<Distances> before(detail->cars.size());
    // The player's car turns a little in a frame: a few degrees' margin on the angles.
    constexpr float kFrameTurn = 3;
    int seenFar = 0, nearOnlyToThePlayer = 0;
    for (int frame = 0; frame < 50 * 30; ++frame) {
        for (std::size_t i = 0; i < detail->cars.size(); ++i)
            if (const GameObject* car = detail->cars[i].get())
                before[i] = distancesOf(*car);
        engine.runFrame(0.02f);
        for (std::size_t i = 0; i < detail->cars.size(); ++i) {
            const GameObject* car = detail->cars[i].get();
            if (!car)
                continue;
            const Distances& d = before[i];
            if (detail->isFar(*car)) {
                ++seenFar;
                SCOPED_TRACE(car->name() + " at " + std::to_string(frame * 0.02f) + " s");
                EXPECT_GT(d.player, detail->behindNearDistance - kFrameMove);
                if (d.bearing < detail->aheadAngle - kFrameTurn) {
                    EXPECT_GT(d.player, detail->nearDistance - kFrameMove);
                }
                EXPECT_GT(d.rival, detail->rivalNearDistance - kFrameMove);
            } else if (d.player < detail->nearDistance && d.rival > detail->rivalFarDistance) {
                ++nearOnlyToThePlayer;
            }
        }
    }
    EXPECT_GT(seenFar, 0);
    EXPECT_GT(nearOnlyToThePlayer, 0);
}

}  // namespace
}  // namespace tv::testing
