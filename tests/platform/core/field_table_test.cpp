/*
 * Checks the table of fields and operations that a behaviour class fills in its describe(), mostly
 * by writing through a FieldInfo and then looking at the member itself. Panel registers fields of
 * many sorts, and FieldTableTest sets it beside a lamp that carries a Recorder and a plain object
 * without components, so a reference write has both a fitting and an unfitting source. A write
 * answers with a bool, and after a refusal the old value must still be there. The later tests
 * cover operations called by name or by member pointer, the delayed destruction of one component,
 * and colour lists through Palette.
 */
#include "core_fixture.hpp"

namespace tv::testing {
namespace {

enum class Slide { FromLeft, FromRight, FromTop };

/// A controller-sized table in miniature: readings, references to components, lists and enums.
class Panel : public Behaviour<Panel> {
  public:
    static constexpr const char* kTypeName = "Panel";
    // The names given here are the keys that field(), callOperation() and cancelInvoke() look up.
    // NotListed has no entry, which is what the refused-call test below relies on.
    static void describe(TypeBuilder<Panel>& t) {
        t.field("title", &Panel::title).field("counter", &Panel::counter);
        // Built from a const getter, so there is nothing to assign to: the entry reports
        // readOnly() and refuses each write.
        t.reading("speed", &Panel::speed);
        // readOnly() marks the field just added. counter, registered earlier, stays writable, and
        // gear itself can still be changed from C++.
        t.field("gear", &Panel::gear).readOnly();
        t.field("recorder", &Panel::recorder).field("markers", &Panel::markers).field("lamps", &Panel::lamps);
        t.field("scores", &Panel::scores).field("offset", &Panel::offset).field("anything", &Panel::anything);
        // The names stand in enumerator order, because a name's position is the number stored:
        // "FromTop" is 2. Their count also sets the range for writes by number, so a new
        // enumerator needs its name here.
        t.field("slide", &Panel::slide).names({"FromLeft", "FromRight", "FromTop"});
        t.op("Show", &Panel::Show).op("Tick", &Panel::Tick).op("Watch", &Panel::Watch);
    }
    float speed() const { return speed_; }
    void Show() { ++shows; }
    void Tick() { ++ticks; }
    void NotListed() {}
    void Watch(Recorder* r) { watched = r; }

    std::string title;
    int counter = 0;
    int gear = 1;
    Ref<Recorder> recorder;
    std::vector<Ref<GameObject>> markers;
    std::array<Ref<Recorder>, 2> lamps;
    std::vector<int> scores;
    glm::vec3 offset{1, 2, 3};
    Ref<Component> anything;  ///< a component of whatever class
    Slide slide = Slide::FromLeft;
    int shows = 0, ticks = 0;
    Recorder* watched = nullptr;
    float speed_ = 88;
};

class FieldTableTest : public EngineTest {
  protected:
    FieldTableTest()
        : panel(scene().createObject("Panel").addComponent<Panel>()),
          lamp(scene().createObject("Lamp")),
          lampRecorder(lamp.addComponent<Recorder>()),
          plain(scene().createObject("Plain")) {}
    const FieldInfo& field(const char* name) {
        const FieldInfo* f = panel.type().field(name);
        EXPECT_NE(f, nullptr) << name;
        return *f;
    }
    // Members are initialised in this order, whatever the constructor's list says. lampRecorder is
    // made by a call on lamp, so lamp has to stay above it.
    Panel& panel;
    GameObject& lamp;
    Recorder& lampRecorder;
    GameObject& plain;
};

TEST_F(FieldTableTest, ReadingsAndReadOnlyFieldsAreSeenButNeverWritten) {
    EXPECT_TRUE(field("speed").readOnly());
    EXPECT_EQ(field("speed").read(panel), Value(88.0f));
    EXPECT_FALSE(field("speed").write(panel, Value(5.0f)));
    EXPECT_TRUE(field("gear").readOnly());
    EXPECT_FALSE(field("gear").write(panel, Value(3)));
    EXPECT_EQ(panel.gear, 1);
    EXPECT_FALSE(field("counter").readOnly());
}

TEST_F(FieldTableTest, ComponentReferencesTakeTheRightTypeOrAnObjectCarryingIt) {
    const FieldInfo& f = field("recorder");
    EXPECT_EQ(f.kind, ValueKind::Component);
    EXPECT_EQ(f.componentType, "Recorder");
    struct Case {
        const char* what;
        Value value;
        bool accepted;
        Recorder* after;
    };
    Recorder* r = &lampRecorder;
    // The rows run in order on the same panel. The second row empties the reference and the third
    // puts r back, so the three refused rows can show that a refusal keeps r instead of clearing
    // it.
    const Case cases[] = {
        {"the component itself", Value(static_cast<Component*>(r)), true, r},
        {"none empties it", Value(), true, nullptr},
        {"an object carrying one", Value(&lamp), true, r},
        {"a component of another type", Value(static_cast<Component*>(&panel)), false, r},
        {"an object without one", Value(&plain), false, r},
        {"a number", Value(3), false, r},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(f.write(panel, c.value), c.accepted);
        EXPECT_EQ(panel.recorder.get(), c.after);
    }
    // The last accepted write left the lamp's recorder in place. Its text is the name of the
    // owning object followed by the class in brackets.
    EXPECT_EQ(toDisplayString(f.read(panel)), "Lamp (Recorder)");
    lamp.destroy();
    // destroy() takes effect at the end of a frame, so one has to run before the reference reads
    // as null.
    frames(1);
    EXPECT_EQ(f.read(panel), Value(static_cast<Component*>(nullptr)));  // the reference emptied itself
}

TEST_F(FieldTableTest, AReferenceToAnyComponentTakesAnyClassOrAnObjectsFirstComponent) {
    const FieldInfo& f = field("anything");
    // The panel is no Recorder, yet it is accepted here: a Ref<Component> asks for no particular
    // class.
    EXPECT_TRUE(f.write(panel, Value(static_cast<Component*>(&panel))));
    EXPECT_EQ(panel.anything.get(), &panel);
    EXPECT_TRUE(f.write(panel, Value(&lamp)));
    // The lamp's one component is its Recorder, so the object resolves to that.
    EXPECT_EQ(panel.anything.get(), &lampRecorder);
    EXPECT_FALSE(f.write(panel, Value(&plain))) << "an object without components";
    EXPECT_EQ(panel.anything.get(), &lampRecorder);
}

TEST_F(FieldTableTest, ListsAreAddressedByIndexWithinTheirLength) {
    // The test sets the lengths itself, since a write through the table replaces an element and
    // does not append one. With three markers the valid indices are 0 to 2.
    panel.markers = {nullptr, nullptr, nullptr};
    panel.scores = {10, 20};
    const FieldInfo& markers = field("markers");
    ASSERT_TRUE(markers.list);
    EXPECT_EQ(markers.kind, ValueKind::Object);
    EXPECT_EQ(markers.count(panel), 3u);
    EXPECT_TRUE(markers.write(panel, Value(&plain), 2));
    EXPECT_EQ(panel.markers[2].get(), &plain);
    EXPECT_FALSE(markers.write(panel, Value(&plain), 3));  // a list's length belongs to the scene
    // Reading past the end gives an empty Value, which a caller can tell from an element.
    EXPECT_EQ(markers.read(panel, 5), Value());

    const FieldInfo& lamps = field("lamps");
    // A std::array is a list too, with its fixed size as the count. Its elements follow the same
    // rule as a single reference: an object is taken if it carries a Recorder.
    EXPECT_EQ(lamps.count(panel), 2u);
    EXPECT_TRUE(lamps.write(panel, Value(&lamp), 1));
    EXPECT_EQ(panel.lamps[1].get(), &lampRecorder);
    EXPECT_FALSE(lamps.write(panel, Value(&plain), 0));

    EXPECT_TRUE(field("scores").write(panel, Value(7), 1));
    EXPECT_EQ(panel.scores, (std::vector<int>{10, 7}));
}

TEST_F(FieldTableTest, VectorsAreFixedListsOfTheirComponents) {
    const FieldInfo& offset = field("offset");
    ASSERT_TRUE(offset.list);
    // The kind describes one element, not the whole vector, so x, y and z are read and written as
    // floats at indices 0, 1 and 2.
    EXPECT_EQ(offset.kind, ValueKind::Float);
    EXPECT_EQ(offset.count(panel), 3u);
    EXPECT_EQ(offset.read(panel, 1), Value(2.0f));
    EXPECT_TRUE(offset.write(panel, Value(-4), 2));  // an int is taken as a float
    EXPECT_EQ(panel.offset, glm::vec3(1, 2, -4));
    EXPECT_FALSE(offset.write(panel, Value(9.0f), 3));
    EXPECT_FALSE(offset.write(panel, Value(std::string("up")), 0));
    // Neither the index past the end nor the text has touched the vector; z still holds the -4
    // written before.
    EXPECT_EQ(panel.offset, glm::vec3(1, 2, -4));
}

TEST_F(FieldTableTest, EnumerationsAreSetByNameOrByNumberInsideTheirRange) {
    const FieldInfo& f = field("slide");
    // An enumeration counts as an Int and reads back as its number, even though a write may give
    // the name.
    EXPECT_EQ(f.kind, ValueKind::Int);
    EXPECT_EQ(f.enumNames.size(), 3u);
    EXPECT_TRUE(f.write(panel, Value(std::string("FromTop"))));
    EXPECT_EQ(panel.slide, Slide::FromTop);
    EXPECT_TRUE(f.write(panel, Value(1)));
    EXPECT_EQ(panel.slide, Slide::FromRight);
    // Three names allow the numbers 0 to 2, so 3 is the first one too high. FromRight, set just
    // before, must outlast this and the two refusals that follow.
    EXPECT_FALSE(f.write(panel, Value(3)));
    EXPECT_FALSE(f.write(panel, Value(-1)));
    EXPECT_FALSE(f.write(panel, Value(std::string("Sideways"))));
    EXPECT_EQ(panel.slide, Slide::FromRight);
    EXPECT_EQ(f.read(panel), Value(1));
}

TEST_F(FieldTableTest, AnOperationTakingAComponentAcceptsAnObjectCarryingIt) {
    // Watch expects a Recorder pointer. The object is resolved to its Recorder before the call, by
    // the same rule as for a reference field.
    EXPECT_TRUE(panel.callOperation("Watch", Value(&lamp)));
    EXPECT_EQ(panel.watched, &lampRecorder);
    EXPECT_FALSE(panel.callOperation("Watch", Value(&plain)));
    // An empty Value is a valid argument and arrives as a null pointer. The operation does run, as
    // watched changes from the lamp's recorder to null.
    EXPECT_TRUE(panel.callOperation("Watch", Value()));
    EXPECT_EQ(panel.watched, nullptr);
    EXPECT_EQ(panel.type().operation("Watch")->argumentType, "Recorder");
}

TEST_F(FieldTableTest, DelayedCallsByMemberShareTheNamedOperationsPendingCalls) {
    frames(1);
    panel.invoke(&Panel::Show, 0.5f);
    panel.invokeRepeating(&Panel::Tick, 0.1f, 0.1f);
    // Show falls due once, at 0.5 s. Tick falls due at 0.1, 0.2, 0.3, 0.4 and 0.5 s, which makes
    // five; the sixth at 0.6 s lies outside the run.
    engine.runFor(0.55f);
    EXPECT_EQ(panel.shows, 1);
    EXPECT_EQ(panel.ticks, 5);
    panel.cancelInvoke("Tick");  // the name in the table cancels what the member scheduled
    engine.runFor(0.5f);
    EXPECT_EQ(panel.ticks, 5);

    panel.invoke(&Panel::Show, 0.2f);
    panel.cancelInvoke(&Panel::Show);
    engine.runFor(0.5f);
    // The count is still the 1 from the first half, so the second Show was dropped before its 0.2
    // s were up.
    EXPECT_EQ(panel.shows, 1);
}

TEST_F(FieldTableTest, ADelayedCallOfAMemberMissingFromTheTableIsRefusedWithAMessage) {
    frames(1);
    panel.invoke(&Panel::NotListed, 0.1f);
    // No frame has run since invoke(), so the refusal is logged by the call itself and nothing is
    // queued. The assertion also keeps back() from being used on an empty list.
    ASSERT_FALSE(engine.log().lines().empty());
    EXPECT_NE(engine.log().lines().back().text.find("Panel has no operation"), std::string::npos);
    EXPECT_EQ(engine.scheduler().pendingCount(), 0u);
}

TEST_F(EngineTest, AComponentDestroyedAfterADelayLeavesItsObjectInPlace) {
    GameObject& car = scene().createObject("Traffic");
    auto& body = car.addComponent<Recorder>(&journal, "body");
    car.addComponent<Recorder>(&journal, "driver");
    frames(1);
    body.destroy(0.5f);
    // The first run stops at 0.4 s, before the 0.5 s delay is over, so both components are there.
    // The second run reaches 0.6 s and leaves the driver alone on the object.
    engine.runFor(0.4f);
    EXPECT_EQ(car.getComponents<Recorder>().size(), 2u);
    engine.runFor(0.2f);
    ASSERT_EQ(car.getComponents<Recorder>().size(), 1u);
    EXPECT_EQ(car.getComponent<Recorder>()->label, "driver");
    EXPECT_THAT(only("destroy"), ::testing::ElementsAre("body:destroy"));
}

// A palette of paints, as the garage keeps one.
class Palette : public Behaviour<Palette> {
  public:
    static constexpr const char* kTypeName = "Palette";
    static void describe(TypeBuilder<Palette>& t) { t.field("Colors", &Palette::Colors); }
    // With two colours, index 1 is the last valid one and 2 is past the end.
    std::vector<glm::vec4> Colors{glm::vec4{1, 0, 0, 1}, glm::vec4{0.25f, 0.5f, 0.75f, 1}};
};

TEST_F(EngineTest, ColourFieldsTravelAsFourNumbersAndRefuseAnythingElse) {
    Palette& palette = scene().createObject("Garage").addComponent<Palette>();
    const FieldInfo* colors = palette.type().field("Colors");
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(colors->count(palette), 2u);
    EXPECT_EQ(toDisplayString(colors->read(palette, 1)), "0.25 0.5 0.75 1");

    // Text is accepted with commas between the numbers, although reading gives them with spaces.
    EXPECT_TRUE(colors->write(palette, Value(std::string("0, 1, 0.5, 0.25")), 0));
    EXPECT_EQ(palette.Colors[0], (glm::vec4{0, 1, 0.5f, 0.25f}));
    // The bad texts include too few numbers, too many, and a word. "nan" and "inf" need a check of
    // their own, because the usual C and C++ text conversions accept them as floats.
    for (const char* bad : {"1 0 0", "1 0 0 1 1", "red", "1 0 nan 1", "", "1 0 0 inf"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(colors->write(palette, Value(std::string(bad)), 0));
        EXPECT_EQ(palette.Colors[0], (glm::vec4{0, 1, 0.5f, 0.25f})) << "a refused write changes nothing";
    }
    EXPECT_FALSE(colors->write(palette, Value(3), 0)) << "a number is not a colour";
    // The text is a valid colour, so the index alone can be the reason for the refusal.
    EXPECT_FALSE(colors->write(palette, Value(std::string("0 0 0 1")), 2)) << "past the end of the list";
}

}  // namespace
}  // namespace tv::testing
