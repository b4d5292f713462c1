/*
 * Checks what a tap on a button sets off: operations bound by name, as a scene would bind them,
 * and listeners added in code. Recorder publishes its methods as named operations and writes each
 * call into the fixture's journal, so one vector shows which handlers ran, with which argument and
 * in what order. The tests cover argument conversion, running order, refused bindings and targets
 * destroyed after binding. The last one switches a button off through its named field instead.
 */
#include <string>
#include <vector>

#include "platform/core/scene.hpp"
#include "ui_fixture.hpp"

namespace tv::test {
namespace {

/// Writes each call it receives, with its argument, into a shared journal.
class Recorder : public Behaviour<Recorder> {
  public:
    static constexpr const char* kTypeName = "Recorder";
    // addBinding finds an operation by the string given here, so a method left out of this list
    // cannot be bound even though it is public.
    static void describe(TypeBuilder<Recorder>& t) {
        t.op("Ping", &Recorder::Ping)
            .op("TakeInt", &Recorder::TakeInt)
            .op("TakeFloat", &Recorder::TakeFloat)
            .op("TakeBool", &Recorder::TakeBool)
            .op("TakeText", &Recorder::TakeText)
            .op("TakeObject", &Recorder::TakeObject);
    }
    void Ping() { journal->push_back("Ping"); }
    void TakeInt(int v) { journal->push_back("TakeInt:" + std::to_string(v)); }
    void TakeFloat(float v) { journal->push_back("TakeFloat:" + std::to_string(v)); }
    void TakeBool(bool v) { journal->push_back(std::string("TakeBool:") + (v ? "true" : "false")); }
    void TakeText(const std::string& v) { journal->push_back("TakeText:" + v); }
    // A null pointer is a valid argument: it is what an empty Value or a destroyed object turns
    // into, and it is logged as "none".
    void TakeObject(GameObject* v) {
        journal->push_back("TakeObject:" + (v ? v->name() : std::string("none")));
    }

    // Not owned, and not checked before use: it must be set before any operation runs, on each
    // Recorder a test creates.
    std::vector<std::string>* journal = nullptr;
};

class ButtonHandlersTest : public UiFixture {
  protected:
    // Members are initialised in the order they are declared, so canvas has to stay declared
    // before button, which is built on it. Removing the listeners leaves the button with just the
    // handlers that a test adds itself.
    ButtonHandlersTest() : canvas(makeCanvas("Canvas")), button(makeButton(canvas, "Play", {0, 0})) {
        GameObject& manager = engine.scene().createObject("Manager");
        recorder = &manager.addComponent<Recorder>();
        recorder->journal = &journal;
        button.removeAllListeners();
    }

    GameObject& canvas;
    Button& button;
    Recorder* recorder = nullptr;
    std::vector<std::string> journal;
};

TEST_F(ButtonHandlersTest, SceneBindingCallsTheNamedOperationWithItsArgument) {
    GameObject& panel = engine.scene().createObject("ExitPanel");
    struct Case {
        const char* operation;
        Value argument;
        const char* expected;
    };
    // An int is accepted where a float is taken: Value(2) arrives as 2.0f, and std::to_string
    // prints six decimals, giving "2.000000". An empty Value suits both an operation without a
    // parameter and an object parameter, which then gets null.
    const Case cases[] = {
        {"Ping", {}, "Ping"},
        {"TakeInt", Value(3), "TakeInt:3"},
        {"TakeFloat", Value(0.5f), "TakeFloat:0.500000"},
        {"TakeFloat", Value(2), "TakeFloat:2.000000"},
        {"TakeBool", Value(true), "TakeBool:true"},
        {"TakeText", Value(std::string("playbtn_click")), "TakeText:playbtn_click"},
        {"TakeObject", Value(&panel), "TakeObject:ExitPanel"},
        {"TakeObject", {}, "TakeObject:none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The new panel lies over the fixture's own button at the same spot. It is the later
        // sibling, so the tap reaches it and not "Play".
        GameObject& object = makePanel(canvas, std::string("Button") + c.expected, {0, 0}, {100, 100});
        Button& bound = object.addComponent<Button>();
        ASSERT_TRUE(bound.addBinding(*recorder, c.operation, c.argument));
        journal.clear();
        EXPECT_EQ(ui->tap(object), &bound);
        EXPECT_EQ(journal, (std::vector<std::string>{c.expected}));
        // Takes this case's button off the stack at the centre before the next one is put there.
        object.setActive(false);
    }
}

TEST_F(ButtonHandlersTest, BindingsRunBeforeCodeHandlersEachInTheOrderAdded) {
    // Bindings and listeners are added alternately on purpose: the expected journal groups them by
    // kind, so the order of adding counts only within each kind.
    button.addListener([this] { journal.push_back("code 1"); });
    ASSERT_TRUE(button.addBinding(*recorder, "TakeInt", Value(1)));
    button.addListener([this] {
        journal.push_back("code 2");
        // Added during a click: runs from the next click on.
        button.addListener([this] { journal.push_back("late"); });
    });
    ASSERT_TRUE(button.addBinding(*recorder, "TakeInt", Value(2)));

    ui->tap(button.gameObject());
    EXPECT_EQ(journal, (std::vector<std::string>{"TakeInt:1", "TakeInt:2", "code 1", "code 2"}));
    journal.clear();
    // The first click added one "late" listener, which runs now. This click adds a second one,
    // which must not run yet, so "late" appears once.
    ui->tap(button.gameObject());
    EXPECT_EQ(journal, (std::vector<std::string>{"TakeInt:1", "TakeInt:2", "code 1", "code 2", "late"}));
}

TEST_F(ButtonHandlersTest, BindingThatCannotWorkIsRefusedWithAMessage) {
    EXPECT_FALSE(button.addBinding(*recorder, "NoSuchOperation"));
    EXPECT_TRUE(engine.log().contains("button 'Canvas/Play': Recorder has no operation 'NoSuchOperation'"));
    // The operation exists but the argument has the wrong type. This is caught when binding, not
    // at the click, and the message names both types.
    EXPECT_FALSE(button.addBinding(*recorder, "TakeInt", Value(std::string("three"))));
    EXPECT_TRUE(
        engine.log().contains("button 'Canvas/Play': operation 'TakeInt' of Recorder takes int, not string"));
    // A refused binding leaves nothing behind on the button.
    EXPECT_EQ(button.bindingCount(), 0u);
}

TEST_F(ButtonHandlersTest, GoneTargetsAreSkippedAndTheRestStillRuns) {
    GameObject& panel = engine.scene().createObject("Panel");
    GameObject& doomed = engine.scene().createObject("Doomed");
    Recorder& doomedRecorder = doomed.addComponent<Recorder>();
    doomedRecorder.journal = &journal;
    ASSERT_TRUE(button.addBinding(doomedRecorder, "Ping"));
    ASSERT_TRUE(button.addBinding(*recorder, "TakeObject", Value(&panel)));
    button.addListener([this] { journal.push_back("code"); });

    doomed.destroy();
    panel.destroy();
    // Without this frame both objects would still exist at the tap, and neither the skipped call
    // nor the null argument would be seen.
    frame();  // destruction happens at the end of the frame

    ui->tap(button.gameObject());
    // A lost target drops the whole call, so there is no "Ping"; a lost argument only becomes
    // null, and the call still goes through.
    EXPECT_EQ(journal, (std::vector<std::string>{"TakeObject:none", "code"}));
    EXPECT_TRUE(engine.log().contains("button 'Canvas/Play': the target of 'Ping' no longer exists"));
}

TEST_F(ButtonHandlersTest, InteractableSwitchIsReachableByName) {
    const FieldInfo* field = button.type().field("interactable");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->write(button, Value(false)));
    // The value written by name has the same effect as the setter: the tap finds no button to
    // click.
    EXPECT_EQ(ui->tap(button.gameObject()), nullptr);
    EXPECT_EQ(field->read(button), Value(false));
}

}  // namespace
}  // namespace tv::test
