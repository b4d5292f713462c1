/*
 * Plays the real level scenes and checks that their content fits the rules that run on it. Every
 * test starts with the fixture's play, which loads a scene fresh at a level number, and then works
 * on live objects through scene() and gm(). One test gathers the tags and names of all levels of a
 * mode, one drives the player's car through a tunnel, and one sounds the horn behind a car in
 * either lane. Places on the road are measured against kRoad, which the tests use both to set cars
 * down and to read where they went.
 */
#include <set>

#include "level/AiCarsController.hpp"
#include "level/Congrats_panel.hpp"
#include "level_scenes_fixture.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "player/Horn_script.hpp"
#include "scenes/road_frame.hpp"
#include "state/object_names.hpp"
#include "state/tags.hpp"
#include "traffic/AICarStraightScript.hpp"
#include "traffic/TrafficController.hpp"
#include "traffic/TunnelTrafficControl.hpp"

namespace tv::testing {
namespace {

// The frame that levels are laid out on: positions are set with kRoad.at(along, across, height)
// and read back with along() and across(), so both directions have to use this same frame.
const RoadFrame kRoad = RoadFrame::levelRoad();

// Projects the offset from the road's origin onto its forward direction, so the lane a car is in
// does not change the result.
float along(const GameObject& o) {
    return glm::dot(o.transform().position() - kRoad.origin, kRoad.forward);
}
// Signed offset from the road's middle: negative on the left, positive on the right, so the two
// lanes used below lie at -3.5 and 3.5.
float across(const GameObject& o) {
    return glm::dot(o.transform().position() - kRoad.origin, kRoad.right);
}

// An object counts as being under itself. A null root gives false, because the walk ends at the
// null parent before comparing it.
bool under(const GameObject& o, const GameObject* root) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == root)
            return true;
    return false;
}

// The tags of the level being played: its active objects, and the interface and the car's parts
// that the start-up has hidden.
std::set<std::string> levelTags(Scene& scene, const GameObject* car) {
    // A set, because many objects share a tag and the caller merges the results of several levels.
    std::set<std::string> tags;
    // Looked up once for the whole scan. If the canvas were missing, under() would be false for
    // everything and hidden interface tags would drop out of the result.
    const GameObject* canvas = scene.findPath(names::RCCCanvas);
    for (const auto& o : scene.objects())
        if (o && !o->tag().empty() && (o->activeInHierarchy() || under(*o, canvas) || under(*o, car)))
            tags.insert(o->tag());
    return tags;
}

// Every tag the level rules test for and every name they look up is somewhere in each level
// scene, in one level or another; the ramps' volumes hang under the lorries they stop.
TEST_F(LevelScenes, EachLevelSceneCarriesEveryTagAndNameTheRulesLookFor) {
    // Compared with the union over a mode's levels, so a tag may be absent from one level as long
    // as another level of the same scene has it.
    const std::vector<std::string> wanted = {tags::Destination,
                                             tags::Crash,
                                             tags::Spawn,
                                             tags::PlayerJump,
                                             tags::PlayerJumpExit,
                                             tags::RightinAir,
                                             tags::LeftinAir,
                                             tags::Traffic,
                                             tags::limit,
                                             tags::limit1,
                                             tags::tunnelStart,
                                             tags::tunnelExit,
                                             tags::Player,
                                             tags::carnosparticle,
                                             tags::newleft,
                                             tags::right,
                                             tags::ScoreText,
                                             tags::CST,
                                             tags::TST,
                                             tags::NOS};
    for (const ModeScene& m : kScenes) {
        SCOPED_TRACE(m.scene);
        // Starts empty for each scene, so a tag found in the one-way scene cannot stand in for one
        // missing from the race scene.
        std::set<std::string> seen;
        bool turboTruck = false;
        for (const TrafficLevelSpec& level : trafficLevels(engine).of(m.mode).levels) {
            play(m, level.levelNus);
            // The player's car is passed in because some of its tagged parts are inactive after
            // start-up and would be skipped by the active test alone.
            const std::set<std::string> here = levelTags(scene(), gm().CurrentPlayerVehicle.get());
            seen.insert(here.begin(), here.end());
            for (GameObject* jump : scene().findAllWithTag(tags::PlayerJump))
                EXPECT_NE(jump->parent()->getComponent<TrafficController>(), nullptr) << "a ramp on a lorry";
            // One lorry in one level of the mode is enough. The name is searched for as a
            // substring, so a car whose name has more text around it still counts.
            for (GameObject* car : scene().findAllWithTag(tags::Traffic))
                turboTruck = turboTruck || car->name().find(names::TurboTruck) != std::string::npos;
            EXPECT_NE(scene().find(names::HornButton), nullptr);
            EXPECT_NE(scene().findPath("RCCCanvas/LevelCmplete")->getComponent<Congrats_panel>(), nullptr);
            EXPECT_NE(gm().CurrentPlayerVehicle->getComponent<TunnelTrafficControl>(), nullptr);
            // AiScript has to hold exactly the rivals of the level's spec, so a level specified
            // with none must leave it empty.
            EXPECT_EQ(static_cast<int>(gm().AiScript.size()), level.rivals);
            for (const Ref<AICarStraightScript>& rival : gm().AiScript)
                EXPECT_NE(rival->getComponent<AiCarsController>(), nullptr);
            // Other objects with the Spawn tag may lie higher; what is required is at least one
            // below -10 in every level.
            bool below = false;
            for (GameObject* out : scene().findAllWithTag(tags::Spawn))
                below = below || out->transform().position().y < -10;
            EXPECT_TRUE(below) << "out of bounds below the world, level " << level.levelNus;
        }
        // Checked after the level loop, once seen holds the tags of all the mode's levels.
        for (const std::string& tag : wanted)
            EXPECT_TRUE(seen.count(tag)) << tag;
        EXPECT_TRUE(turboTruck) << "lorries in the traffic";
    }
    // Index 1 is the two-way scene and index 0 the one-way scene, by the order of kScenes.
    play(kScenes[1], 3);
    EXPECT_EQ(gm().Skyboxes_level2.size(), 5u) << "a sky for each range of the two-way rule";
    play(kScenes[0], 1);
    EXPECT_TRUE(gm().LevelPausedControlSelector->activeSelf())
        << "the first one-way level shows the controls";
}

// A tunnel's hill is off the road: the car that drives through the tunnel passes through it only
// while its tunnel control has switched the hill's volume off, and the scenery outside is hidden.
TEST_F(LevelScenes, TheCarDrivesThroughATunnelAndTheHillOnlyCountsOutsideIt) {
    // The first one-way level with a tunnel is taken from the specs rather than by number, so the
    // test follows the content if the tunnels move to another level.
    const TrafficLevelSpec* level = nullptr;
    for (const TrafficLevelSpec& l : trafficLevels(engine).of(GameMode::OneWay).levels)
        if (!l.tunnels.empty() && !level)
            level = &l;
    ASSERT_NE(level, nullptr);
    play(kScenes[0], level->levelNus);
    // With the traffic switched off, nothing stands in the way of a car that drives straight ahead
    // without steering.
    for (TrafficController* car : scene().findObjectsOfType<TrafficController>())
        car->gameObject().setActive(false);
    engine.runFor(4.4f, 0.02f);
    const LevelStretch tunnel = level->tunnels.front();
    GameObject& player = *gm().CurrentPlayerVehicle;
    // Set down 60 before the entrance in the middle of the road, so the car enters the tunnel by
    // driving in, as in play, and does not start inside it.
    player.getComponent<Rigidbody>()->teleport(kRoad.at(tunnel.at - 60, 0, 0.6f), kRoad.facing());
    auto& control = *player.getComponent<TunnelTrafficControl>();
    // Both are dereferenced below, so the test stops here if the tunnel control has not been given
    // its hill and scenery.
    ASSERT_TRUE(control.parentObj);
    ASSERT_EQ(control.myObjects.size(), 1u);
    const BoxCollider& hill = *control.parentObj->getComponent<BoxCollider>();
    const GameObject& scenery = *control.myObjects[0];
    // The drive input stays held through the frames of the loop until it is put back to zero after
    // it.
    platform().driving.hold(1, 0, 0);
    bool offInside = false, hiddenInside = false;
    // Ends 40 past the far end. The limit of 60 on the game time keeps a car that is stuck from
    // looping on; the last expectation then fails.
    while (along(player) < tunnel.at + tunnel.length + 40 && engine.time().time < 60) {
        engine.runFrame(0.02f);
        // Read from the tunnel's midpoint on, until the hill is found switched off. For a tunnel
        // at 500 with length 200, sampling starts past 600 and the loop ends at 740. The scenery
        // is read in the same frame as the hill, so both must hold together.
        if (along(player) > tunnel.at + tunnel.length * 0.5f && !offInside) {
            offInside = !hill.enabled();
            hiddenInside = !scenery.activeSelf();
        }
    }
    platform().driving.hold(0, 0, 0);
    EXPECT_TRUE(offInside) << "the hill's volume is off in the tunnel";
    EXPECT_TRUE(hiddenInside) << "and the scenery outside hidden";
    EXPECT_TRUE(hill.enabled()) << "on again past the far end";
    EXPECT_TRUE(scenery.activeSelf());
    // A flag that is still true is read as no failure having been called during the drive.
    EXPECT_TRUE(gm().LevelFailedCallOnce) << "the car never counted as off the road";
    // Shows that the loop ended by distance and not by its time limit.
    EXPECT_GT(along(player), tunnel.at + tunnel.length + 40);
}

// The lane zones tag the traffic so that the horn pushes it toward the middle of the road, out of
// the player's lane and never off it: "left" on the left lane (pushed right), "Traffic" on the
// right lane (pushed left).
TEST_F(LevelScenes, TheHornPushesTheCarAheadOutOfTheLaneTowardTheMiddleOfTheRoad) {
    play(kScenes[0], 2);
    // 16.4 seconds in steps of 0.02, which makes 820 frames.
    engine.runFor(4.4f + 12, 0.02f);
    // By now the traffic has passed a zone in its lane.
    const float laneWidth = 3.5f;
    // The counts prove that cars were really compared; with an empty lane the tag checks in the
    // loop would pass without testing anything.
    int leftLane = 0, rightLane = 0;
    for (TrafficController* car : scene().findObjectsOfType<TrafficController>()) {
        const GameObject& o = car->gameObject();
        if (along(o) < 100)
            continue;
        // A car counts as in the left lane between -3.8 and -3.2. One that is between lanes
        // matches neither branch and is not judged.
        if (std::abs(across(o) + laneWidth) < 0.3f) {
            EXPECT_EQ(o.tag(), tags::left) << o.name();
            ++leftLane;
        } else if (std::abs(across(o) - laneWidth) < 0.3f) {
            EXPECT_EQ(o.tag(), tags::Traffic) << o.name();
            ++rightLane;
        }
    }
    EXPECT_GT(leftLane, 0);
    EXPECT_GT(rightLane, 0);

    // The sign of the lane: -1 gives an offset of -3.5, 1 gives 3.5, and the same sign folds both
    // directions into one check at the end.
    for (const float lane : {-1.0f, 1.0f}) {
        SCOPED_TRACE(lane);
        // Loaded again for each lane, so the second round starts from an untouched level. Objects
        // found before this call belong to the scene that was replaced.
        play(kScenes[0], 2);
        engine.runFor(4.4f, 0.02f);
        std::vector<TrafficController*> cars = scene().findObjectsOfType<TrafficController>();
        for (TrafficController* car : cars)
            car->gameObject().setActive(false);
        // All cars were switched off above and this one comes back on alone, so nothing else is
        // near enough to answer the horn or get in its way.
        GameObject& ahead = cars.front()->gameObject();
        ahead.setActive(true);
        // The tag decides which way the horn pushes. It is set by hand because the car is put
        // straight into place instead of driving through a lane zone.
        ahead.setTag(lane < 0 ? tags::left : tags::Traffic);
        // Both speeds are zeroed so the car stays 15 ahead of the player, at 600 against 585, and
        // any sideways movement comes from the horn.
        ahead.getComponent<TrafficController>()->carSpeeddddd = 0;
        ahead.getComponent<TrafficController>()->currentSpeed = 0;
        ahead.transform().setPositionAndRotation(kRoad.at(600, lane * laneWidth, 0.6f), kRoad.facing());
        GameObject& player = *gm().CurrentPlayerVehicle;
        Rigidbody& body = *player.getComponent<Rigidbody>();
        body.teleport(kRoad.at(585, lane * laneWidth, 0.6f), kRoad.facing());
        // Frozen after the teleport, so the player keeps its place and heading behind the car
        // while the horn works.
        body.setConstraints(kFreezeAll);
        scene().find(names::HornButton)->getComponent<Horn_script>()->HornOn();
        engine.runFor(1.5f, 0.02f);
        const float moved = across(ahead) - lane * laneWidth;
        // A car on the left that moves by 1.5 gives 1.5 * -1 = -1.5, and one on the right that
        // moves by -1.5 gives -1.5 too, so one bound covers both lanes.
        EXPECT_LT(moved * lane, -1.0f) << "toward the middle, moved " << moved;
        // The bound is 5.25 from the middle, which also catches a push so strong that the car
        // crosses the road and leaves it on the other side.
        EXPECT_LT(std::abs(across(ahead)), laneWidth * 1.5f) << "still on the road";
    }
}

}  // namespace
}  // namespace tv::testing
