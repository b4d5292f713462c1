/*
 * Checks when the engine calls a component's awake, enable, start, update, late update, disable
 * and destroy, and in which order across objects. Recorders write "label:event" entries into one
 * shared journal, so the order of entries is the order of calls, and only() picks out a single
 * kind of event. Tests clear the journal between frames when they want to see one frame by itself.
 * Spawner creates an object while the scene is still being built, and Switcher changes other
 * components in the middle of a frame's updates. PauseWatcher keeps the pause notices it receives.
 */
#include <algorithm>
#include <functional>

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
        // Noted before the car is made, so the journal shows the car waking after its creator.
        journal_->push_back("spawner:awake");
        // The builder captures this to reach journal_, so the prefab must not be used after the
        // spawner is gone. Here it is a local, instantiated at once.
        Prefab car{"Car", [this](GameObject& root) { root.addComponent<Recorder>(journal_, "car"); }};
        scene().instantiate(car, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    }
    void start() override { journal_->push_back("spawner:start"); }

  private:
    // Not owned. The tests pass the fixture's journal, which has to outlive the component.
    std::vector<std::string>* journal_;
};

TEST_F(EngineTest, SceneObjectsAreAllCreatedBeforeAnyStartsAndStartInCreationOrder) {
    engine.loadSceneNow("Level", [this](Scene& s) {
        s.createObject("A").addComponent<Recorder>(&journal, "a");
        s.createObject("B").addComponent<Recorder>(&journal, "b");
    });
    // Each component gets its awake and enable as it is created, so the pair for "a" is complete
    // before "b" exists. Starts are missing because no frame has run yet.
    EXPECT_THAT(journal, ElementsAre("a:awake", "a:enable", "b:awake", "b:enable"));
    frames(1);
    EXPECT_THAT(only("start"), ElementsAre("a:start", "b:start"));
    // Starts come before the first update of anyone.
    auto firstUpdate = std::find(journal.begin(), journal.end(), "a:update");
    auto lastStart = std::find(journal.begin(), journal.end(), "b:start");
    // A later position in the journal means a later call, so comparing the iterators compares the
    // moments.
    EXPECT_LT(lastStart, firstUpdate);
}

TEST_F(EngineTest, ACarSpawnedDuringCreationStartsAfterItsCreator) {
    engine.loadSceneNow("Level",
                        [this](Scene& s) { s.createObject("Controller").addComponent<Spawner>(&journal); });
    // The car is awake before any frame has run, though it was made inside another component's
    // awake. Spawner does not override the enable hook, hence no entry for it.
    EXPECT_THAT(journal, ElementsAre("spawner:awake", "car:awake", "car:enable"));
    frames(1);
    EXPECT_THAT(only("start"), ElementsAre("spawner:start", "car:start"));
}

TEST_F(EngineTest, LateUpdateRunsAfterEveryComponentsUpdate) {
    scene().createObject("A").addComponent<Recorder>(&journal, "a");
    scene().createObject("B").addComponent<Recorder>(&journal, "b");
    frames(1);
    // Drops the awake, enable and start entries of the first frame, so the next match covers one
    // ordinary frame.
    journal.clear();
    frames(1);
    EXPECT_THAT(journal, ElementsAre("a:update", "b:update", "a:late", "b:late"));
}

/// Runs a given action from its update, once, then notes its own updates like a Recorder.
class Switcher : public Behaviour<Switcher> {
  public:
    static constexpr const char* kTypeName = "Switcher";
    Switcher(std::vector<std::string>* journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}
    void update() override {
        // Noted before the action runs, so this entry comes ahead of anything the action causes.
        journal_->push_back(label_ + ":update");
        if (action) {
            // The action is moved out and the member cleared before the call. That makes it run
            // once, and lets it store a new action without destroying the function being executed.
            // The explicit null is needed because a moved-from std::function may hold anything.
            auto run = std::move(action);
            action = nullptr;
            run();
        }
    }
    std::function<void()> action;

  private:
    std::vector<std::string>* journal_;
    std::string label_;
};

// The engine runs only the components that may run, in creation order, whatever was switched off
// and on before or during a frame: one switched on again goes back to its place, and one switched
// on (or off) by an earlier component in the same frame runs (or not) in that frame already.
TEST_F(EngineTest, UpdatesRunInCreationOrderThroughEverySwitchOffAndOn) {
    std::vector<Recorder*> r;
    for (const char* name : {"a", "b", "c"})
        r.push_back(&scene().createObject(name).addComponent<Recorder>(&journal, name));
    // Created after c and before d, so its update comes between theirs. An action run from it is
    // too late for a, b and c in that frame, but can still decide whether d runs.
    Switcher& s = scene().createObject("s").addComponent<Switcher>(&journal, "s");
    Recorder& d = scene().createObject("d").addComponent<Recorder>(&journal, "d");
    frames(1);
    struct Case {
        const char* name;
        std::function<void()> before;  // between frames
        std::function<void()> during;  // from the switcher's update, between c and d
        std::vector<std::string> updates;
    };
    // The rows build on each other: each one starts with the switches as the row before left them.
    // So "b off" keeps b off until the next row turns it on, and a, switched on after its turn has
    // passed, is missing from that frame and returns in "a back". Reordering or removing a row
    // changes what the later ones should expect.
    const Case cases[] = {
        {"all on", nullptr, nullptr, {"a:update", "b:update", "c:update", "s:update", "d:update"}},
        {"b off",
         [&] { r[1]->setEnabled(false); },
         nullptr,
         {"a:update", "c:update", "s:update", "d:update"}},
        {"b on again: back in its place",
         [&] { r[1]->setEnabled(true); },
         nullptr,
         {"a:update", "b:update", "c:update", "s:update", "d:update"}},
        {"d switched off during the frame: skipped at once",
         nullptr,
         [&] { d.gameObject().setActive(false); },
         {"a:update", "b:update", "c:update", "s:update"}},
        {"d switched on during the frame: runs in it",
         nullptr,
         [&] { d.gameObject().setActive(true); },
         {"a:update", "b:update", "c:update", "s:update", "d:update"}},
        {"a off, then on during the frame: runs from the next",
         [&] { r[0]->setEnabled(false); },
         [&] { r[0]->setEnabled(true); },
         {"b:update", "c:update", "s:update", "d:update"}},
        {"a back", nullptr, nullptr, {"a:update", "b:update", "c:update", "s:update", "d:update"}},
        {"c and d off, d on and c destroyed during the frame",
         [&] {
             // Both miss the start of the frame. The switcher then turns d on ahead of its turn,
             // so d updates, while c is destroyed without having run.
             r[2]->setEnabled(false);
             d.setEnabled(false);
         },
         [&] {
             d.setEnabled(true);
             // r[2] must not be used after this row, as the recorder goes with its object when the
             // frame ends.
             r[2]->gameObject().destroy();
         },
         {"a:update", "b:update", "s:update", "d:update"}},
        {"c gone", nullptr, nullptr, {"a:update", "b:update", "s:update", "d:update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before)
            c.before();
        // Assigned even when the row has no action; a null function leaves the switcher with
        // nothing to run.
        s.action = c.during;
        journal.clear();
        frames(1);
        EXPECT_EQ(only("update"), c.updates);
    }
}

TEST_F(EngineTest, AnInactiveObjectWakesOnlyWhenSwitchedOn) {
    GameObject& hidden = scene().createObject("Hidden");
    // Switched off before the component is added; otherwise awake would have been called at once.
    hidden.setActive(false);
    hidden.addComponent<Recorder>(&journal, "h");
    frames(2);
    EXPECT_TRUE(journal.empty());
    hidden.setActive(true);
    // Both calls happen inside setActive(), with no frame in between. Start still waits for the
    // next frame.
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
    // The object is already off, so repeating the call must not add a second disable entry.
    parent.setActive(false);
    EXPECT_THAT(journal, ElementsAre("child:disable"));
    // The child's own switch is untouched; it is inactive because its parent is. That is why
    // switching the parent on is enough to bring it back.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    frames(1);
    EXPECT_THAT(only("update"), ElementsAre());
    parent.setActive(true);
    frames(1);
    // The journal was not cleared after hiding, so the first entry dates from then. Coming back
    // brings enable but neither awake nor start, since the component has already had both.
    EXPECT_THAT(journal, ElementsAre("child:disable", "child:enable", "child:update", "child:late"));
}

TEST_F(EngineTest, AComponentSwitchedOffBeforeItsFirstFrameStartsWhenSwitchedOnAgain) {
    auto& r = scene().createObject("A").addComponent<Recorder>(&journal, "a");
    // Off before any frame has run, so its start is still owed. It must be kept for later, not
    // lost.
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
    // The recorder sits on a child, so this entry shows that destroying an object takes its
    // subtree along.
    EXPECT_THAT(only("destroy"), ElementsAre("part:destroy"));
    EXPECT_EQ(scene().objects().size(), 0u);
}

TEST_F(EngineTest, DestroyAfterADelayCountsGameTime) {
    GameObject& car = scene().createObject("Car");
    Ref<GameObject> ref(&car);
    car.destroy(3.0f);
    frames(170);  // 2.83 s
    EXPECT_TRUE(ref);
    // At scale 0 the hundred frames add no game time, so the total stays at 2.83 s and the car
    // must survive.
    engine.setTimeScale(0);
    frames(100);
    EXPECT_TRUE(ref);
    engine.setTimeScale(1);
    // 170 + 15 = 185 frames of game time, about 3.08 s, which is past the 3 s delay.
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
    // No frame runs in this test, so the notice must be delivered inside the call itself.
    engine.setApplicationPaused(true);
    engine.setApplicationPaused(false);
    EXPECT_THAT(watcher.seen, ElementsAre(true, false));
}

}  // namespace
}  // namespace tv::testing
