/*
 * Runs JSON scenarios against a small hand-built scene and checks both the live engine and the
 * report that the run returns. A test passes its text to the fixture's run(), which parses it,
 * starts an engine on a scratch data directory, loads the scene, lets an optional callback alter
 * the engine and then executes the steps. Button presses and the call and set steps land on one
 * Counter, whose fields show what got through. The engine stays alive after run() returns, so a
 * test can inspect objects or drive more frames; counter() needs a run first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>

#include "app/data_dir.hpp"
#include "app/game_setup.hpp"
#include "app/scenario.hpp"
#include "app/scenario_runner.hpp"
#include "platform/core/engine.hpp"
#include "platform/surface/platform.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "scenes/ui_builder.hpp"
#include "support/test_vfs.hpp"

namespace tv {
namespace {

using json = nlohmann::json;

/// Counts what its buttons ask of it.
class Counter : public Behaviour<Counter> {
  public:
    static constexpr const char* kTypeName = "Counter";
    // The strings registered here are the ones the scenarios and addBinding calls use, so renaming
    // one means changing those too. Target takes an object, so a call step passes it an object
    // path as its arg.
    static void describe(TypeBuilder<Counter>& t) {
        t.field("presses", &Counter::presses).field("timer", &Counter::timer).field("aim", &Counter::aim);
        t.op("Press", &Counter::Press).op("Target", &Counter::Target);
    }
    // Runs down by the frame's delta, so a value set by a scenario compares exactly only if no
    // time passes between the set and the check.
    void update() override { timer -= time().deltaTime; }
    void Press() {
        ++presses;
        // Null until buildFixture has made the label; a press is counted either way.
        if (status)
            status->setText("pressed " + std::to_string(presses));
    }
    void Target(GameObject* object) { aim = object; }
    int presses = 0;
    float timer = 100;
    Ref<GameObject> aim;
    // Borrowed: the label belongs to the same scene as this component.
    Text* status = nullptr;
};

/// A screen with a visible button, a hidden one, and one covered by a panel drawn over it.
void buildFixture(Scene& scene) {
    auto& counter = scene.createObject("Controller").addComponent<Counter>();
    GameObject& canvas = ui::canvas(scene, "RCCCanvas");
    counter.status = &ui::label(scene, canvas, "Status", "idle", {0.5f, 0.9f}, {0, 0}, {400, 50});
    ui::button(scene, canvas, "Go", "Go", {0.2f, 0.5f}, {0, 0}, {200, 80}).addBinding(counter, "Press");
    // Inner is itself active and bound; only its parent is switched off, so a tap has to respect
    // the state of the ancestors.
    GameObject& hiddenPanel = ui::box(scene, canvas, "Hidden", {0.5f, 0.5f}, {0, 0}, {300, 300});
    ui::button(scene, hiddenPanel, "Inner", "", {0.5f, 0.5f}, {0, 0}, {200, 80}).addBinding(counter, "Press");
    hiddenPanel.setActive(false);
    ui::button(scene, canvas, "Under", "", {0.8f, 0.5f}, {0, 0}, {200, 80}).addBinding(counter, "Press");
    // Shares Under's anchor and is larger, 260x120 against 200x80, so it overlaps by 30 at each
    // side and 20 above and below. It is created after Under so that it lies on top, and it has no
    // binding of its own.
    ui::box(scene, canvas, "Cover", {0.8f, 0.5f}, {0, 0}, {260, 120}).addComponent<Image>();
    Button& locked = ui::button(scene, canvas, "Locked", "", {0.5f, 0.2f}, {0, 0}, {200, 80});
    locked.addBinding(counter, "Press");
    // Locked is visible, uncovered and bound, so this flag alone keeps it from being pressed.
    locked.setInteractable(false);
}

class ScenarioRunnerTest : public ::testing::Test {
  protected:
    // Returns a value, so it can use only EXPECT checks: gtest's ASSERT macros need a void
    // function. After a failed parse it therefore carries on with whatever scenario came back. The
    // expected code is 0 for a run that succeeds and 1 for one with a failed step.
    json run(const std::string& text, int expectedCode = 0, const std::function<void(Engine&)>& before = {}) {
        ScenarioParse parsed = parseScenario(text);
        EXPECT_TRUE(parsed.ok()) << parsed.error;
        scenario_ = parsed.scenario;
        GameSetup setup;
        setup.dataDir = dir_.path();
        engine_ = createGameEngine(setup);
        engine_->loadSceneNow("Fixture", buildFixture);
        // Comes after the scene is loaded and before the first step, so startup is unaffected and
        // the whole run sees the change.
        if (before)
            before(*engine_);
        ScenarioRunner runner(*engine_, scenario_, makeScenarioHooks());
        EXPECT_EQ(runner.run(), expectedCode);
        return runner.report();
    }
    Counter& counter() { return *engine_->scene().findObjectOfType<Counter>(); }

    // Declared before engine_, because members are destroyed in reverse order and the engine must
    // go while its data directory still exists.
    TemporaryDataDir dir_;
    Scenario scenario_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(ScenarioRunnerTest, PressTapsOnlyWhatAPlayerCouldTap) {
    json report =
        run(R"({"steps": [{"frames": 1}, {"press": "RCCCanvas/Go"}, {"press": "RCCCanvas/Hidden/Inner"},
                          {"press": "RCCCanvas/Under"}, {"press": "RCCCanvas/Locked"}, {"frames": 1}]})");
    EXPECT_EQ(counter().presses, 1);
    ASSERT_EQ(report["taps"].size(), 4u);
    EXPECT_EQ(report["taps"][0]["hit"], "RCCCanvas/Go");
    // Entries 1 to 3 are the hidden, covered and locked buttons, in step order.
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(report["taps"][i].dump());
        EXPECT_TRUE(report["taps"][i]["hit"].is_null());
        EXPECT_EQ(report["taps"][i]["note"], "the tap hit nothing");
    }
    // A tap that hits nothing is recorded but does not fail the run, hence also the default
    // expected code of 0.
    EXPECT_TRUE(report["ok"].get<bool>());
}

TEST_F(ScenarioRunnerTest, UntilTextWaitsForWhatTheScreenShows) {
    json report = run(R"({"steps": [{"frames": 1}, {"press": "RCCCanvas/Go"},
                          {"until": {"text": {"path": "RCCCanvas/Status", "equals": "pressed 1"}}, "timeout": 1},
                          {"snapshot": "after"}]})");
    EXPECT_TRUE(report["ok"].get<bool>()) << report["errors"];
    // Index 0 is the snapshot named "after", taken once the text has changed.
    const json& after = report["snapshots"][0];
    EXPECT_EQ(after["texts"]["RCCCanvas/Status"], "pressed 1");
    const json& shown = after["ui"];
    EXPECT_NE(std::find(shown.begin(), shown.end(), "RCCCanvas/Go"), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "RCCCanvas/Hidden/Inner"), shown.end());
}

TEST_F(ScenarioRunnerTest, CallAndSetReachComponentsByTheirNames) {
    // The set follows the only frame step, so the timer is not run down before it is compared with
    // 65.4.
    json report = run(R"({"steps": [{"frames": 1},
                          {"set": {"component": "Counter", "field": "timer", "value": 65.4}},
                          {"call": {"component": "Counter", "op": "Target", "arg": "RCCCanvas/Status"}},
                          {"call": {"component": "Counter", "op": "Press"}}]})");
    EXPECT_TRUE(report["ok"].get<bool>()) << report["errors"];
    EXPECT_FLOAT_EQ(counter().timer, 65.4f);
    EXPECT_EQ(counter().presses, 1);
    ASSERT_TRUE(counter().aim);
    // The name is only the last part of the path that was passed, "RCCCanvas/Status".
    EXPECT_EQ(counter().aim->name(), "Status");
}

TEST_F(ScenarioRunnerTest, ACallWithAMissingObjectArgumentFails) {
    json report =
        run(R"({"steps": [{"call": {"component": "Counter", "op": "Target", "arg": "Nowhere/At/All"}},
                          {"frames": 5}]})",
            1);
    // Steps are counted from 1 in errors. The scenario asks for no snapshot, yet the report holds
    // one, which is read below for the frame reached.
    ASSERT_EQ(report["errors"].size(), 1u);
    EXPECT_EQ(report["errors"][0]["step"], 1);
    // The run stops at the failed step: the five frames never ran.
    EXPECT_EQ(report["snapshots"][0]["frame"], 0);
}

TEST_F(ScenarioRunnerTest, MovePlacesAnObjectByNameTagOrOntoAnother) {
    json report = run(R"({"steps": [{"move": {"object": "Controller", "to": [0, 1, 50], "heading": 207.5}},
                          {"snapshot": "a"},
                          {"move": {"object": "RCCCanvas/Status", "to": "Controller"}}]})");
    EXPECT_TRUE(report["ok"].get<bool>()) << report["errors"];
    GameObject* controller = engine_->scene().findPath("Controller");
    EXPECT_NEAR(controller->transform().position().z, 50, 1e-4);
    EXPECT_NEAR(controller->transform().heading(), 207.5, 1e-3);
    // Status was moved onto the Controller after the Controller itself had gone to z = 50, so
    // swapping the two moves would break this.
    EXPECT_NEAR(engine_->scene().findPath("RCCCanvas/Status")->transform().position().z, 50, 1e-4);
}

TEST_F(ScenarioRunnerTest, AnEnormousHeadingStillLeavesTheObjectWhereItWasPut) {
    // 1e300 is beyond what a float can hold, so it has to be reduced to within one turn while
    // still a double. The two frames give a bad rotation the chance to disturb the position.
    json report = run(R"({"steps": [{"move": {"object": "Controller", "to": [3, 1, 50], "heading": 1e300}},
                          {"frames": 2}]})");
    EXPECT_TRUE(report["ok"].get<bool>()) << report["errors"];
    const Transform& moved = engine_->scene().findPath("Controller")->transform();
    EXPECT_NEAR(moved.position().x, 3, 1e-4);
    EXPECT_NEAR(moved.position().z, 50, 1e-4);
    EXPECT_NEAR(moved.heading(), std::fmod(1e300, 360.0), 1e-2);
}

TEST_F(ScenarioRunnerTest, AWholeNumberBeyond32BitsIsNotWrappedIntoAnIntField) {
    // The value is 2^32 + 1, which would wrap to 1 in 32 bits; presses staying at 0 tells a
    // refusal from a wrap.
    json report =
        run(R"({"steps": [{"set": {"component": "Counter", "field": "presses", "value": 4294967297}}]})", 1);
    ASSERT_EQ(report["errors"].size(), 1u);
    EXPECT_NE(report["errors"][0]["message"].get<std::string>().find("presses"), std::string::npos);
    EXPECT_EQ(counter().presses, 0);
}

TEST_F(ScenarioRunnerTest, AFullDiskIsInTheReportAndItsNotices) {
    test::TestVfs disk;  // outlives the engine's store, whose connection goes through it
    json report = run(R"({"steps": [{"frames": 2}]})", 0, [&](Engine& engine) {
        // The disk fills only after the engine has opened its store, so it is this one write that
        // fails.
        disk.setDiskFull(true);
        engine.platform().store.setInt("TotalScore", 500);
    });
    // The report shows the value held in memory, 500, even though it counts as unsaved.
    EXPECT_EQ(report["prefs"]["TotalScore"], 500);
    EXPECT_EQ(report["store"]["unsaved"], 1);
    EXPECT_EQ(report["store"]["problem"], "the disk is full");
    ASSERT_EQ(report["notices"].size(), 1u);
    EXPECT_NE(report["notices"][0].get<std::string>().find("disk is full"), std::string::npos);
    EXPECT_NE(report["log"].dump().find("TotalScore"), std::string::npos) << report["log"];

    // With room again, the value that was held back must reach the disk: flush has to succeed
    // within a second.
    disk.setDiskFull(false);
    engine_->runFrame(1.0f / 60);
    engine_->runFrame(1.0f / 60);
    EXPECT_TRUE(engine_->platform().store.flush(std::chrono::milliseconds(1000)));
    // The engine is a fixture member and would otherwise outlive the local disk that its store
    // still uses.
    engine_.reset();
}

TEST_F(ScenarioRunnerTest, TheReportCarriesTheStoreAndTheLog) {
    json report = run(R"({"steps": [{"frames": 2}]})");
    // Set after the report was returned, which is a separate value, so it does not count in the
    // unsaved total checked below.
    engine_->platform().store.setInt("Late", 1);
    EXPECT_TRUE(report["prefs"].contains("RewardWacthed"));  // the advertising service's mailbox reset
    EXPECT_EQ(report["store"]["unsaved"], 0);
    EXPECT_TRUE(report["store"]["persistent"].get<bool>());
    EXPECT_TRUE(report["store"]["problem"].is_null());
    EXPECT_TRUE(report["notices"].empty());
    EXPECT_TRUE(report["log"].is_array());
    EXPECT_TRUE(report["events"].is_array());
    EXPECT_TRUE(report["ads"].is_array());
}

}  // namespace
}  // namespace tv
