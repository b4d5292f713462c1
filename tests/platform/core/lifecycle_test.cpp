#include <algorithm>

#include "core_fixture.hpp"

namespace tv::testing {
namespace {

using ::testing::ElementsAre;

/// Creates a second object from its awake, the way a level controller spawns the player's car.
class Spawner : public Behaviour<Spawner> {
  public:
    static constexpr const char* kTypeName = "Spawner";
    explicit Spawner(std::vector<std::string>* journal) : journal_(journal) {}
    void awake() override {
        journal_->push_back("spawner:awake");
        Prefab car{"Car", [this](GameObject& root) { root.addComponent<Recorder>(journal_, "car"); }};
        scene().instantiate(car, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    }
    void start() override { journal_->push_back("spawner:start"); }

  private:
    std::vector<std::string>* journal_;
};

TEST_F(EngineTest, SceneObjectsAreAllCreatedBeforeAnyStartsAndStartInCreationOrder) {
    engine.loadSceneNow("Level", [this](Scene& s) {
        s.createObject("A").addComponent<Recorder>(&journal, "a");
        s.createObject("B").addComponent<Recorder>(&journal, "b");
    });
    EXPECT_THAT(journal, ElementsAre("a:awake", "a:enable", "b:awake", "b:enable"));
    frames(1);
    EXPECT_THAT(only("start"), ElementsAre("a:start", "b:start"));
    // Starts come before the first update of anyone.
    auto firstUpdate = std::find(journal.begin(), journal.end(), "a:update");
    auto lastStart = std::find(journal.begin(), journal.end(), "b:start");
    EXPECT_LT(lastStart, firstUpdate);
}

TEST_F(EngineTest, ACarSpawnedDuringCreationStartsAfterItsCreator) {
    engine.loadSceneNow("Level",
                        [this](Scene& s) { s.createObject("Controller").addComponent<Spawner>(&journal); });
    EXPECT_THAT(journal, ElementsAre("spawner:awake", "car:awake", "car:enable"));
    frames(1);
    EXPECT_THAT(only("start"), ElementsAre("spawner:start", "car:start"));
}

TEST_F(EngineTest, LateUpdateRunsAfterEveryComponentsUpdate) {
    scene().createObject("A").addComponent<Recorder>(&journal, "a");
    scene().createObject("B").addComponent<Recorder>(&journal, "b");
    frames(1);
    journal.clear();
    frames(1);
    EXPECT_THAT(journal, ElementsAre("a:update", "b:update", "a:late", "b:late"));
}

TEST_F(EngineTest, AnInactiveObjectWakesOnlyWhenSwitchedOn) {
    GameObject& hidden = scene().createObject("Hidden");
    hidden.setActive(false);
    hidden.addComponent<Recorder>(&journal, "h");
    frames(2);
    EXPECT_TRUE(journal.empty());
    hidden.setActive(true);
    EXPECT_THAT(journal, ElementsAre("h:awake", "h:enable"));
    frames(1);
    EXPECT_THAT(only("start"), ElementsAre("h:start"));
}

TEST_F(EngineTest, HidingAParentDisablesTheWholeSubtreeOnce) {
    GameObject& parent = scene().createObject("Parent");
    GameObject& child = scene().createObject("Child", &parent);
    child.addComponent<Recorder>(&journal, "child");
    frames(1);
    journal.clear();
    parent.setActive(false);
    parent.setActive(false);
    EXPECT_THAT(journal, ElementsAre("child:disable"));
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    frames(1);
    EXPECT_THAT(only("update"), ElementsAre());
    parent.setActive(true);
    frames(1);
    EXPECT_THAT(journal, ElementsAre("child:disable", "child:enable", "child:update", "child:late"));
}

TEST_F(EngineTest, AComponentSwitchedOffBeforeItsFirstFrameStartsWhenSwitchedOnAgain) {
    auto& r = scene().createObject("A").addComponent<Recorder>(&journal, "a");
    r.setEnabled(false);
    frames(2);
    EXPECT_TRUE(only("start").empty());
    r.setEnabled(true);
    frames(1);
    EXPECT_THAT(only("start"), ElementsAre("a:start"));
}

TEST_F(EngineTest, DestroyHappensAtTheEndOfTheFrameAndEmptiesReferences) {
    GameObject& doomed = scene().createObject("Doomed");
    scene().createObject("Part", &doomed).addComponent<Recorder>(&journal, "part");
    Ref<GameObject> ref(&doomed);
    frames(1);
    doomed.destroy();
    EXPECT_TRUE(ref);  // still there until the frame ends
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(scene().findPath("Doomed/Part"), nullptr);
    EXPECT_THAT(only("destroy"), ElementsAre("part:destroy"));
    EXPECT_EQ(scene().objects().size(), 0u);
}

TEST_F(EngineTest, DestroyAfterADelayCountsGameTime) {
    GameObject& car = scene().createObject("Car");
    Ref<GameObject> ref(&car);
    car.destroy(3.0f);
    frames(170);  // 2.83 s
    EXPECT_TRUE(ref);
    engine.setTimeScale(0);
    frames(100);
    EXPECT_TRUE(ref);
    engine.setTimeScale(1);
    frames(15);
    EXPECT_FALSE(ref);
}

class PauseWatcher : public Behaviour<PauseWatcher> {
  public:
    static constexpr const char* kTypeName = "PauseWatcher";
    void onApplicationPause(bool paused) override { seen.push_back(paused); }
    std::vector<bool> seen;
};

TEST_F(EngineTest, ApplicationPauseReachesLiveComponents) {
    auto& watcher = scene().createObject("W").addComponent<PauseWatcher>();
    engine.setApplicationPaused(true);
    engine.setApplicationPaused(false);
    EXPECT_THAT(watcher.seen, ElementsAre(true, false));
}

}  // namespace
}  // namespace tv::testing
