#pragma once
// A small circuit race for tests of the race controller and the components on its cars: the
// controller with every interface object it works on, flat ground, routes, grids, scenery objects
// and checkpoints for all 24 tracks laid out along straight lines, and light car templates (a box
// collider moved by its transform, so a test can drive a car through triggers exactly). The race
// scene and the circuit menu sit in the build list, so the ways out load something.
#include <functional>
#include <string>
#include <vector>

#include "circuit/AiControllerScript.hpp"
#include "circuit/CarPositioning.hpp"
#include "circuit/GamePlay.hpp"
#include "circuit/RallyController.hpp"
#include "circuit/playerController.hpp"
#include "content/game_driving_controls.hpp"
#include "content/game_layers.hpp"
#include "level/RCCButtons.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/text_label_3d.hpp"
#include "platform/ui/ui_animation.hpp"
#include "platform/vehicle/computer_driver.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/waypoint_container.hpp"
#include "state/object_names.hpp"
#include "state/pref_keys.hpp"
#include "state/scene_names.hpp"
#include "state/tags.hpp"
#include "support/game_fixture.hpp"
#include "traffic/AICarScript.hpp"

namespace tv::testing {

/// What a fixture race contains beyond the fixed parts; tests change it before loading.
struct RaceOptions {
    int routesPerTrack = 2;                        ///< opponent routes of every track
    int routePoints = 12;                          ///< points of every opponent route
    int trafficPoints = 10;                        ///< points of every traffic route
    int gridPoints = 9;                            ///< points of every start grid
    int opponentCars = 8;                          ///< entries of the opponents' car list
    std::function<void(Scene&, GamePlay&)> extra;  ///< more set-up after the standard parts
};

class RaceTest : public GameTest {
  protected:
    static constexpr float kFrame = 1.0f / 60;

    RaceTest() {
        BuildList& list = engine.buildList();
        list.add(scenes::MenuLive, [](Scene& s) { s.createObject("CircuitMenu"); });
        list.add(scenes::MyScene, [this](Scene& s) { build(s); });
    }

    /// Stores a race and loads the race scene; runs a frame of no time so that everything in it
    /// has started.
    void loadRace(int track, int reverse = 0, int opponents = 3) {
        PrefStore& store = platform().store;
        store.setInt(keys::TrackNumber, track);
        store.setInt(keys::Reverse, reverse);
        store.setInt(keys::TotalOpponents, opponents);
        store.setInt(keys::MaxSpeed, 150);
        store.setInt(keys::MaxTourque, 7000);
        store.setInt(keys::AiMaxSpeed, 30);
        ASSERT_TRUE(engine.loadSceneNow(scenes::MyScene));
        engine.runFrame(0);
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k)
            engine.runFrame(kFrame);
    }

    GamePlay& race() { return *scene().findObjectOfType<GamePlay>(); }
    GameObject* player() { return race().CurrentPlayerVehicle.get(); }
    GameObject* opponent(int i) { return scene().find(names::OpponentPrefix + std::to_string(i)); }
    std::string text(const Ref<Text>& t) { return t ? t->text() : "<none>"; }
    bool shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

    /// Moves a car through the trigger box `zone`: into it for a step, then well clear of it.
    void drive(GameObject& car, const GameObject& zone) {
        car.transform().setPosition(zone.transform().position());
        frames(2);
        car.transform().setPosition(zone.transform().position() + glm::vec3(0, 200, 0));
        frames(2);
    }
    /// A trigger box tagged `tag` and named `name`, standing at `at`.
    GameObject& zone(const std::string& name, const char* tag, const glm::vec3& at) {
        GameObject& z = scene().createObject(name);
        z.setTag(tag);
        z.transform().setPosition(at);
        z.addComponent<BoxCollider>(glm::vec3(12, 6, 2), glm::vec3(0), true);
        return z;
    }
    /// Point `index` of the start grid of track `track`.
    glm::vec3 gridPoint(int track, bool opposite, int index) {
        return (*race().startGrid(track, opposite))[static_cast<std::size_t>(index)]->transform().position();
    }

    RaceOptions options;

  private:
    // Interface objects: a rectangle each, so they lay out; content matters little here.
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
    Text& label(Scene& s, GameObject& parent, const char* name) {
        return box(s, parent, name).addComponent<Text>();
    }

    // Car templates: a box that triggers, with the components the race puts on its cars.
    static void carBody(GameObject& root, int layer) {
        root.setLayer(layer);
        root.addComponent<BoxCollider>(glm::vec3(1.8f, 1.4f, 4.2f));
        root.addComponent<VehicleController>();
        root.addComponent<RallyController>();
        GameObject& label = root.scene().createObject("Rank", &root);
        label.transform().setLocalPosition({0, 2.5f, 0});
        root.addComponent<CarPositioning>().postionText = &label.addComponent<TextLabel3D>();
    }
    static Prefab playerTemplate(const char* make) {
        return {make, [make](GameObject& root) {
                    root.scene().createObject(make, &root);  // which template the car came from
                    root.setName(names::Player);
                    root.setTag(tags::Player);
                    carBody(root, gameLayers::RacePlayer);
                    root.addComponent<playerController>();
                }};
    }
    static Prefab opponentTemplate(int index) {
        return {"Opponent" + std::to_string(index), [](GameObject& root) {
                    carBody(root, gameLayers::RaceOpponents);
                    root.addComponent<ComputerDriver>();
                    root.addComponent<AiControllerScript>();
                }};
    }
    static Prefab trafficTemplate(int index) {
        return {"Traffic" + std::to_string(index), [](GameObject& root) {
                    root.setTag(tags::Traffic);
                    root.addComponent<AICarScript>();
                }};
    }

    WaypointContainer& route(Scene& s, GameObject& parent, const std::string& name, int points,
                             glm::vec3 from) {
        GameObject& o = s.createObject(name, &parent);
        auto& container = o.addComponent<WaypointContainer>();
        for (int p = 0; p < points; ++p)
            container.addWaypoint(from + glm::vec3(0, 0.6f, 10.0f * p));
        return container;
    }
    GamePlay::StartGrid grid(Scene& s, GameObject& parent, const std::string& name, glm::vec3 front,
                             float heading) {
        GameObject& g = s.createObject(name, &parent);
        GamePlay::StartGrid points;
        for (int p = 0; p < options.gridPoints; ++p) {
            GameObject& point = s.createObject("Point" + std::to_string(p), &g);
            point.transform().setPositionAndRotation(front + glm::vec3((p % 2) * 4.0f, 0.6f, -6.0f * p),
                                                     eulerToQuat({0, heading, 0}));
            points.emplace_back(&point);
        }
        return points;
    }
    GameObject& scenery(Scene& s, GameObject& parent, const std::string& name) {
        GameObject& o = s.createObject(name, &parent);
        o.setActive(false);
        return o;
    }

    // Track n lies along +z at x = 100 n: routes, traffic routes, grids, scenery and, on a lap
    // circuit, four checkpoints ahead of the grid.
    void buildTrack(Scene& s, GameObject& tracks, GamePlay& gp, int n) {
        const glm::vec3 origin(100.0f * n, 0, 0);
        GameObject& root = s.createObject("Track" + std::to_string(n), &tracks);
        GamePlay::Routes& routes = *gp.opponentRoutes(n);
        for (int r = 0; r < options.routesPerTrack; ++r)
            routes.emplace_back(&route(s, root, "Route" + std::to_string(r), options.routePoints,
                                       origin + glm::vec3(3.0f * r, 0, 0)));
        const bool road = n <= 12;
        for (bool opposite : {false, true}) {
            if (opposite && !road)
                break;
            const std::string way = opposite ? "Opposite" : "";
            *gp.startGrid(n, opposite) =
                grid(s, root, "Grid" + way, origin + glm::vec3(0, 0, opposite ? 200 : -10),
                     opposite ? 180.0f : 0.0f);
            *gp.trackObjects(n, opposite) = &scenery(s, root, "Objects" + way);
            if (!road)
                continue;
            for (int r = 1; r <= 2; ++r)
                *gp.trafficRoute(n, r, opposite) =
                    &route(s, root, "Traffic" + std::to_string(r) + way, options.trafficPoints,
                           origin + glm::vec3(opposite ? -6.0f : 6.0f, 0, 0));
        }
        if (road)
            return;
        GamePlay::StartGrid& checkpoints = *gp.rallyPoints(n);
        for (int c = 0; c < 4; ++c) {
            GameObject& cp =
                s.createObject("Checkpoint" + std::to_string(c), gp.trackObjects(n, false)->get());
            cp.setTag(tags::collider);
            cp.transform().setPosition(origin + glm::vec3(0, 1, 20.0f + 50.0f * c));
            cp.addComponent<BoxCollider>(glm::vec3(20, 6, 2), glm::vec3(0), true);
            checkpoints.emplace_back(&cp);
        }
    }

    void buildInterface(Scene& s, GamePlay& gp) {
        GameObject& canvas = s.createObject("RCCCanvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<RCCButtons>();
        buildGameDrivingControls(s, canvas);
        gp.RaceInfo = &label(s, canvas, "RaceInfo");
        GameObject& lapInfo = box(s, canvas, "LapInfo");
        gp.LapInfoTxt = &lapInfo;
        gp.LapInfoText = &label(s, lapInfo, "LapText");
        gp.LapInfoText->setText("Lap : 1/4");
        gp.TimeShow = &label(s, canvas, "Timer");
        gp.TimeShow->gameObject().addComponent<UiAnimation>().setEnabled(false);
        gp.LevelPaused = &panel(s, canvas, "LevelPaused");
        gp.LevelComplete = &panel(s, canvas, "LevelComplete");
        gp.LevelFailed = &panel(s, canvas, "LevelFailed");
        gp.PauseBtn = &panel(s, canvas, "PauseBtn");
        gp.Camraoption = &panel(s, canvas, "CameraBtn");
        gp.RightArrow = &panel(s, canvas, "RightArrow");
        gp.LeftArrow = &panel(s, canvas, "LeftArrow");
        GameObject& loading = panel(s, canvas, "Loading");
        loading.setActive(false);
        gp.LoadImage = &loading;
        auto& bar = box(s, loading, "Bar").addComponent<Slider>();
        bar.setRange(0, 100);
        gp.ProgressSlider = &bar;
        gp.LoadingText = &label(s, loading, "Percent");
    }

    void build(Scene& s) {
        auto& gp = s.createObject("GamePlay").addComponent<GamePlay>();
        GameObject& ground = s.createObject("Ground");
        ground.setLayer(gameLayers::Ground);
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>(glm::vec3(6000, 1, 6000));
        gp.PlayerVehicle = {playerTemplate("Hatch"), playerTemplate("Sedan"), playerTemplate("Coupe")};
        for (int i = 0; i < options.opponentCars; ++i)
            gp.AIVehicles.push_back(opponentTemplate(i));
        gp.TrafficVehicles = {trafficTemplate(0), trafficTemplate(1), trafficTemplate(2)};
        gp.UseTraffic = true;
        GameObject& tracks = s.createObject("Tracks");
        for (int n = 1; n <= 24; ++n)
            buildTrack(s, tracks, gp, n);
        buildInterface(s, gp);
        if (options.extra)
            options.extra(s, gp);
    }
};

}  // namespace tv::testing
