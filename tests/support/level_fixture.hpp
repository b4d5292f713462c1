#pragma once
// A small traffic-racer level for tests of the level controller and the player's car: the
// controller, every interface object it looks up, the follow camera, flat ground, a few level
// roots with their start positions and the real player-car template. The four level scenes sit
// at their build indices (2 one-way, 3 two-way, 4 race, 5 time-left), so restart and next work.
#include <functional>
#include <string>
#include <vector>

#include "content/car_models.hpp"
#include "content/game_driving_controls.hpp"
#include "content/game_layers.hpp"
#include "level/CheckPlayerDirection.hpp"
#include "level/GameMangerScript.hpp"
#include "level/RCCButtons.hpp"
#include "level/level_objects.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/motion_blur.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicle/follow_camera.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "player/PlayerTrigger.hpp"
#include "player/player_car_template.hpp"
#include "state/game_statics.hpp"
#include "state/pref_keys.hpp"
#include "state/scene_names.hpp"
#include "support/game_fixture.hpp"

namespace tv::testing {

/// The road of the level scenes runs along this heading.
inline constexpr float kRoadHeading = 207.5f;

/// Keeps a body at one velocity every physics step (the car's own air drag would slow it).
class HoldVelocity : public Behaviour<HoldVelocity> {
  public:
    static constexpr const char* kTypeName = "HoldVelocity";
    void fixedUpdate() override {
        if (auto* body = getComponent<Rigidbody>())
            body->setVelocity(velocity);
    }
    glm::vec3 velocity{0};
};

/// What a fixture level contains beyond the fixed parts; tests change it before loading.
struct LevelOptions {
    int levels = 3;  ///< level roots 1..levels (entry 0 is never a level)
    std::function<void(Scene&, GameMangerScript&)> extra;  ///< more set-up after the standard parts
};

class LevelTest : public GameTest {
  protected:
    LevelTest() {
        BuildList& list = engine.buildList();
        list.add(scenes::Splash, [](Scene&) {});
        list.add(scenes::MainMenuScene, [](Scene&) {});
        for (const char* name :
             {scenes::Level1, scenes::TwoWayLevel1, scenes::RaceLevel1, scenes::TimeLevel1})
            list.add(name, [this](Scene& scene) { build(scene); });
    }

    /// Loads a level scene with `levelNus` and the mode flag of `flagKey` (none for nullptr), and
    /// runs a frame of no time so that everything in it has started.
    void loadLevel(const char* sceneName, int levelNus, const char* flagKey = keys::OneWayLevels) {
        if (flagKey)
            platform().store.setInt(flagKey, 1);
        engine.statics<GameStatics>().LevelNus = levelNus;
        ASSERT_TRUE(engine.loadSceneNow(sceneName));
        engine.runFrame(0);
    }
    /// Loads one-way level `levelNus` and runs it past the countdown, the car drivable.
    void loadRunningLevel(int levelNus = 1) {
        loadLevel(scenes::Level1, levelNus);
        step(4.4f);
    }

    GameMangerScript& gm() { return *scene().findObjectOfType<GameMangerScript>(); }
    GameObject& object(const std::string& path) {
        GameObject* o = scene().findPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    std::string textAt(const std::string& path) { return object(path).getComponent<Text>()->text(); }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    GameObject* player() { return gm().CurrentPlayerVehicle.get(); }
    VehicleController* car() { return gm().PlayerCarrrrr.get(); }
    /// Clicks the button at `path` through the interface, as a tap would.
    void click(const std::string& path) { object(path).getComponent<Button>()->click(); }
    /// Holds the car in the air at `speedKmh` along the road (no ground, no gravity).
    void cruiseAt(float speedKmh) {
        Rigidbody* body = player()->getComponent<Rigidbody>();
        body->setUseGravity(false);
        body->teleport({0, 50, 0}, eulerToQuat({0, kRoadHeading, 0}));
        body->setAngularVelocity(glm::vec3(0));
        auto* hold = player()->getComponent<HoldVelocity>();
        if (!hold)
            hold = &player()->addComponent<HoldVelocity>();
        hold->velocity = player()->transform().forward() * (speedKmh / 3.6f);
        body->setVelocity(hold->velocity);
    }
    /// Design and custom events sent so far, by name.
    std::vector<std::string> eventNames() const {
        std::vector<std::string> names;
        for (const AnalyticsEvent& e : engine.platform().analytics.events())
            names.push_back(e.name);
        return names;
    }
    int countOf(const std::string& name) const {
        int n = 0;
        for (const std::string& e : eventNames())
            n += e == name;
        return n;
    }
    int adCalls(AdCallKind kind) const {
        int n = 0;
        for (const AdCall& call : engine.platform().ads.calls())
            n += call.kind == kind;
        return n;
    }

    LevelOptions options;

  private:
    GameObject& box(Scene& s, GameObject& parent, const char* name) {
        GameObject& o = s.createObject(name, &parent);
        o.addComponent<RectTransform>().place({0.5f, 0.5f}, {0, 0}, {200, 60});
        return o;
    }
    GameObject& panel(Scene& s, GameObject& parent, const char* name) {
        GameObject& o = box(s, parent, name);
        o.addComponent<Image>();
        return o;
    }
    Text& text(Scene& s, GameObject& parent, const char* name, const char* tag = nullptr) {
        GameObject& o = box(s, parent, name);
        if (tag)
            o.setTag(tag);
        return o.addComponent<Text>();
    }
    GameObject& button(Scene& s, GameObject& parent, const char* name) {
        GameObject& o = panel(s, parent, name);
        o.addComponent<Button>();
        return o;
    }

    void build(Scene& s) {
        auto& gm = s.createObject("GameManager").addComponent<GameMangerScript>();
        GameObject& ground = s.createObject("Ground");
        ground.setLayer(gameLayers::Ground);
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>(glm::vec3(4000, 1, 4000));

        GameObject& road = s.createObject("RoadDirection");
        road.transform().setEulerAngles({0, kRoadHeading, 0});
        PlayerCarSetup setup;
        setup.roadDirection = &road;
        setup.checkpointReach = 6;
        gm.PlayerVehicles = {playerCarPrefab(*findCarModel("Sedan"), setup),
                             playerCarPrefab(*findCarModel("Hatch"), setup)};

        GameObject& spawn = s.createObject("DefaultSpawn");
        spawn.transform().setPositionAndRotation({-50, 0.6f, 0}, eulerToQuat({0, kRoadHeading, 0}));
        gm.SpawnPosition = &spawn;
        gm.PlayerCamera = &s.createObject("PlayerCamera").addComponent<FollowCamera>();

        std::vector<Ref<GameObject>> levels, starts;
        for (int i = 0; i <= options.levels; ++i) {
            GameObject& root = s.createObject("Level" + std::to_string(i));
            root.setActive(false);
            levels.emplace_back(&root);
            GameObject& start = s.createObject("Start" + std::to_string(i));
            start.transform().setPositionAndRotation({20.0f * i, 0.6f, 0}, eulerToQuat({0, kRoadHeading, 0}));
            starts.emplace_back(&start);
        }
        gm.Levels = gm.LevelsTwoMode = gm.LevelsTimeMode = gm.LevelsRaceMode = levels;
        gm.CarStartingPositions = gm.CarStartingPositions_LevelsTwoMode = starts;
        gm.CarStartingPositions_LevelsTimeMode = gm.CarStartingPositions_LevelsRaceMode = starts;
        for (const char* sky : {"sky_0", "sky_1", "sky_2", "sky_3", "sky_4"})
            gm.Skyboxes_level2.push_back(std::make_shared<Material>(sky));
        s.look.skybox = std::make_shared<Material>("scene_sky");

        buildCanvas(s, gm);
        if (options.extra)
            options.extra(s, gm);
    }

    void buildCanvas(Scene& s, GameMangerScript& gm) {
        GameObject& canvas = s.createObject("RCCCanvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<RCCButtons>();
        buildGameDrivingControls(s, canvas);

        GameObject& complete = panel(s, canvas, "LevelCmplete");
        button(s, complete, "NextBtn");
        text(s, complete, "LevelScore", "CST");
        text(s, complete, "Coins", "TST");
        GameObject& hits = panel(s, canvas, "GetExtraHits");
        button(s, hits, "CancelBtn");
        button(s, hits, "GetBtn");
        GameObject& extraTime = panel(s, canvas, "GetExtraTime");
        button(s, extraTime, "CancelBtn");
        button(s, extraTime, "GetBtn");
        button(s, canvas, "NOSButtob");
        GameObject& gauge = panel(s, canvas, "NosGauge");
        gauge.setTag("NOS");
        text(s, canvas, "Score", "ScoreText");

        gm.LevelComplete = &complete;
        gm.LevelFailed = &panel(s, canvas, "LevelFailed");
        gm.LevelPaused = &panel(s, canvas, "LevelPaused");
        gm.GetHitsPanel = &hits;
        gm.GetExtraTimePanel = &extraTime;
        gm.LevelPausedControlSelector = &panel(s, canvas, "ControlSelector");
        setShown(gm.LevelPausedControlSelector, false);
        gm.PausButton = &button(s, canvas, "PauseButton");
        gm.LoadImage = &panel(s, canvas, "Loading");
        setShown(gm.LoadImage, false);
        gm.JumpArrow = &panel(s, canvas, "JumpArrow");
        gm.DireactionText = &panel(s, canvas, "WrongWay");
        gm.TimeBonusAdd = &panel(s, canvas, "TimeBonus");
        gm.TimeShow = &text(s, canvas, "Time");
        gm.RaceInfo = &text(s, canvas, "Countdown");
        gm.CrasheText = &text(s, canvas, "Hits");
        gm.CrasheText->setText("5");
        gm.TimeTrackinfoText = &text(s, canvas, "Checkpoints");
    }
};

}  // namespace tv::testing
