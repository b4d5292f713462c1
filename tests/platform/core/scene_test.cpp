/*
 * Checks how scenes are loaded and replaced, how objects are found in them, and the stamps and
 * retag log that tell a caller when a remembered lookup is out of date. SceneTest registers three
 * small scenes; the tests that derive straight from EngineTest build their objects in the
 * fixture's own scene. A load request is carried out after the frame, so Leaver can go on working
 * in the old scene and leaves its findings in a LeaveReport that outlives it. The stamp and log
 * tests depend on the order of their steps, as each change starts from the state left by the one
 * before.
 */
#include <functional>

#include "core_fixture.hpp"

namespace tv::testing {
namespace {

using ::testing::ElementsAre;

/// Requests a scene load from a "button handler" and keeps working in the old scene afterwards.
struct LeaveReport {
    std::string sceneAfterRequest;
    bool ranAfterRequest = false;
};

class Leaver : public Behaviour<Leaver> {
  public:
    static constexpr const char* kTypeName = "Leaver";
    void update() override {
        if (!leave)
            return;
        // Cleared first, so one press makes one request.
        leave = false;
        engine().loadScene(target);
        // Read after the request, to show that the old scene is still the current one for the rest
        // of this update.
        report->sceneAfterRequest = scene().name();
        report->ranAfterRequest = true;
    }
    bool leave = false;
    std::string target;
    // Not owned. The results are kept outside the component because it is destroyed with its
    // scene, before the test reads them.
    LeaveReport* report = nullptr;
};

class SceneTest : public EngineTest {
  protected:
    // The order of adding gives the build index: Splash is 0, MainMenuScene is 1 and Level1 is 2.
    // The tests use these numbers, so a new scene belongs at the end.
    SceneTest() {
        engine.buildList().add("Splash", [](Scene& s) { s.createObject("Logo"); });
        engine.buildList().add("MainMenuScene", [](Scene& s) { s.createObject("Menu"); });
        engine.buildList().add("Level1", [](Scene& s) { s.createObject("Road"); });
    }
};

TEST_F(SceneTest, ALoadRequestTakesEffectAfterTheFrameInWhichItWasMade) {
    ASSERT_TRUE(engine.loadSceneNow("Splash"));
    LeaveReport report;
    auto& leaver = engine.scene().createObject("Button").addComponent<Leaver>();
    leaver.target = "Level1";
    leaver.report = &report;
    frames(1);
    leaver.leave = true;
    frames(1);  // the leaver is gone after this frame
    EXPECT_TRUE(report.ranAfterRequest);
    EXPECT_EQ(report.sceneAfterRequest, "Splash");
    EXPECT_EQ(engine.scene().name(), "Level1");
    EXPECT_EQ(engine.scene().buildIndex(), 2);
    EXPECT_NE(engine.scene().findPath("Road"), nullptr);
    EXPECT_EQ(engine.scene().findPath("Logo"), nullptr);
}

TEST_F(SceneTest, ScenesLoadByIndexAndUnknownScenesAreRefused) {
    EXPECT_TRUE(engine.loadScene(1));
    frames(1);
    EXPECT_EQ(engine.scene().name(), "MainMenuScene");
    // A refused load returns false, leaves the current scene alone and logs a line. The unknown
    // name and the index 42 account for the two lines counted below.
    EXPECT_FALSE(engine.loadScene("NoSuchScene"));
    EXPECT_FALSE(engine.loadScene(42));
    frames(1);
    EXPECT_EQ(engine.scene().name(), "MainMenuScene");
    EXPECT_EQ(engine.log().lines().size(), 2u);
}

TEST_F(SceneTest, ABackgroundLoadWaitsForItsReleaseAndReportsProgress) {
    auto load = engine.loadSceneAsync("Level1");
    ASSERT_TRUE(load);
    // Has to be set before the engine runs, or the new scene would take over as soon as it is
    // ready.
    load->allowSceneActivation = false;
    engine.runFor(2);
    EXPECT_EQ(engine.scene().name(), "Test");
    // While the release is held back, progress stands at 0.9 and isDone stays false, even after
    // two seconds.
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    load->allowSceneActivation = true;
    frames(1);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(engine.scene().name(), "Level1");
}

/// What a game keeps in its classes' static fields: a level number handed from menu to level.
struct LevelStatics {
    int levelNumber = 0;
};

TEST_F(SceneTest, StaticsSurviveASceneChangeAndAreFreshInANewEngine) {
    // The statics belong to the engine and not to a scene, and are found by their type. That is
    // how the 3 survives the load.
    engine.statics<LevelStatics>().levelNumber = 3;
    engine.loadScene("Level1");
    frames(1);
    ASSERT_EQ(engine.scene().name(), "Level1");
    EXPECT_EQ(engine.statics<LevelStatics>().levelNumber, 3);

    Engine second;
    second.buildList().add("Level1", [](Scene& s) { s.createObject("Road"); });
    ASSERT_TRUE(second.loadSceneNow("Level1"));
    // The second engine makes its own LevelStatics with the default 0. The check after it shows
    // that the first engine's 3 is untouched.
    EXPECT_EQ(second.statics<LevelStatics>().levelNumber, 0);
    EXPECT_EQ(engine.statics<LevelStatics>().levelNumber, 3);
}

TEST_F(EngineTest, PathLookupIsStructuralWhileTagAndNameLookupsSeeOnlyActiveObjects) {
    GameObject& canvas = scene().createObject("RCCCanvas");
    GameObject& panel = scene().createObject("LevelCmplete", &canvas);
    GameObject& next = scene().createObject("NextBtn", &panel);
    next.setTag("ScoreText");
    // Hides the button through its parent; the button's own switch stays on. The path still finds
    // it, while the searches by tag and name pass it over.
    panel.setActive(false);
    EXPECT_EQ(scene().findPath("RCCCanvas/LevelCmplete/NextBtn"), &next);
    EXPECT_EQ(scene().findPath("RCCCanvas/LevelCmplete/Missing"), nullptr);
    EXPECT_EQ(scene().findPath("rcccanvas/LevelCmplete/NextBtn"), nullptr);  // case-sensitive
    EXPECT_EQ(scene().findWithTag("ScoreText"), nullptr);
    EXPECT_EQ(scene().find("NextBtn"), nullptr);
    panel.setActive(true);
    EXPECT_EQ(scene().findWithTag("ScoreText"), &next);
    EXPECT_EQ(scene().find("NextBtn"), &next);
    EXPECT_EQ(next.path(), "RCCCanvas/LevelCmplete/NextBtn");
}

TEST_F(EngineTest, PathPointsAreActiveDescendantsDepthFirstWithoutTheGroup) {
    GameObject& group = scene().createObject("Path");
    GameObject& a = scene().createObject("A", &group);
    GameObject& a1 = scene().createObject("A1", &a);
    GameObject& b = scene().createObject("B", &group);
    GameObject& hidden = scene().createObject("Hidden", &group);
    scene().createObject("UnderHidden", &hidden);
    GameObject& c = scene().createObject("C", &group);
    // Takes out the object and the child under it, though that child was never switched off
    // itself.
    hidden.setActive(false);
    // A1 stands between A and B because the children of a point come before its next sibling.
    EXPECT_THAT(pathPoints(group), ElementsAre(&a, &a1, &b, &c));
}

TEST_F(EngineTest, PrefabCopiesAreIndependentAndWakeAfterTheirBuilderRan) {
    std::vector<std::string> labels;
    Prefab car{"Car", [&](GameObject& root) {
                   auto& r = root.addComponent<Recorder>(&journal);
                   r.label = "built";  // set after construction: awake must see it
                   scene().createObject("Wheel", &root);
               }};
    GameObject* first = scene().instantiate(car, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    GameObject* second = scene().instantiate(car, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->name(), "Car");
    EXPECT_EQ(first->transform().position(), glm::vec3(1, 2, 3));
    // The builder runs again for each copy, so each car has a wheel of its own.
    EXPECT_NE(first->findChild("Wheel"), second->findChild("Wheel"));
    EXPECT_THAT(only("awake"), ElementsAre("built:awake", "built:awake"));
    // A prefab without a builder gives null rather than an empty object.
    EXPECT_EQ(scene().instantiate(Prefab{}, {}, {}), nullptr);
}

TEST_F(EngineTest, FindObjectOfTypeReturnsTheFirstActiveOneInCreationOrder) {
    GameObject& off = scene().createObject("Off");
    auto& hidden = off.addComponent<Recorder>(nullptr, "hidden");
    off.setActive(false);
    auto& first = scene().createObject("First").addComponent<Recorder>(nullptr, "first");
    scene().createObject("Second").addComponent<Recorder>(nullptr, "second");
    EXPECT_EQ(scene().findObjectOfType<Recorder>(), &first);
    EXPECT_EQ(scene().findObjectsOfType<Recorder>().size(), 2u);
    off.setActive(true);
    // Switched on again, the oldest object takes its place ahead of First, although it became
    // active last. The order is that of creation.
    EXPECT_EQ(scene().findObjectOfType<Recorder>(), &hidden);
    EXPECT_EQ(scene().findComponentByTypeName("Recorder"), &hidden);
}

// A lookup remembered with the contents stamp must be looked up again after anything that could
// change its answer, and only then.
TEST_F(EngineTest, TheContentsStampMovesOnWhateverCouldChangeALookup) {
    GameObject& car = scene().createObject("Car");
    GameObject& other = scene().createObject("Other");
    // The rows are applied one after another to the same two objects. "The same name again" is no
    // change just because the row above has set that name, and the first frame moves the stamps
    // because the destroy three rows up is still waiting.
    const struct {
        const char* change;
        std::function<void()> make;
        bool moves;
        bool structure;  ///< the structure stamp moves as well
    } cases[] = {
        {"an object made", [&] { scene().createObject("New"); }, true, true},
        {"a rename", [&] { car.setName("Player"); }, true, false},
        {"the same name again", [&] { car.setName("Player"); }, false, false},
        {"a new tag", [&] { car.setTag("Player"); }, true, false},
        {"the same tag again", [&] { car.setTag("Player"); }, false, false},
        {"switched off", [&] { car.setActive(false); }, true, true},
        {"switched on", [&] { car.setActive(true); }, true, true},
        {"a new parent", [&] { car.setParent(&other); }, true, true},
        {"a component added", [&] { car.addComponent<Idle>(); }, true, true},
        {"a destroy", [&] { other.destroy(); }, true, true},
        {"a move",
         [&] {
             car.transform().setPosition({1, 2, 3});
         },
         false, false},
        {"a frame", [&] { engine.runFrame(0.02f); }, true, true},  // the destroy above lands
        {"a quiet frame", [&] { engine.runFrame(0.02f); }, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const uint64_t before = scene().contentsStamp();
        const uint64_t structureBefore = scene().structureStamp();
        c.make();
        // Compared for inequality alone, so a change may move the stamp by any amount.
        EXPECT_EQ(scene().contentsStamp() != before, c.moves);
        EXPECT_EQ(scene().structureStamp() != structureBefore, c.structure);
    }
    const uint64_t stamp = scene().contentsStamp();
    engine.loadSceneNow("Another", [](Scene&) {});
    // A stamp remembered from the old scene must not match the new one, or a stale pointer would
    // be taken for a current answer.
    EXPECT_NE(scene().contentsStamp(), stamp) << "no two scenes share a stamp";
}

// Between structure changes the scene logs whom it retagged, so that a watcher of tags can look
// at those alone; a structure change empties the log, and a log too long to keep says so.
TEST_F(EngineTest, RetagsAreLoggedUntilTheStructureChangesOrTheLogOverflows) {
    GameObject& a = scene().createObject("A");
    GameObject& b = scene().createObject("B");
    const std::size_t start = scene().retagCount();
    EXPECT_EQ(start, 0u) << "an object made empties the log";
    a.setTag("One");
    b.setTag("Two");
    a.setTag("Three");
    std::span<GameObject* const> retagged;
    // Asks for what came after the first retag. Of the three entries (a, b, a) this skips the
    // first and leaves b and a, in the order they were made.
    ASSERT_TRUE(scene().retaggedAfter(1, retagged));
    ASSERT_EQ(retagged.size(), 2u);
    EXPECT_EQ(retagged[0], &b);
    EXPECT_EQ(retagged[1], &a);

    b.setActive(false);
    EXPECT_EQ(scene().retagCount(), 0u);
    // The 2 was a position in the old log, and that log has been emptied. The refusal tells the
    // watcher to look at all objects again.
    EXPECT_FALSE(scene().retaggedAfter(2, retagged)) << "counted before the structure changed";

    // The tag alternates so that each pass is a real change. 300 entries are more than the log
    // keeps, so it can no longer answer from position 0.
    for (int i = 0; i < 300; ++i)
        a.setTag(i % 2 ? "Odd" : "Even");
    EXPECT_FALSE(scene().retaggedAfter(0, retagged));
    scene().createObject("C");
    // The new object is a structure change and empties the log, which ends the overflow. From 0
    // there is now a valid answer again: nobody has been retagged.
    EXPECT_TRUE(scene().retaggedAfter(0, retagged));
    EXPECT_TRUE(retagged.empty());
}

}  // namespace
}  // namespace tv::testing
