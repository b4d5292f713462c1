/*
 * Checks access to components by name: fields are found through TypeInfo and read or written as a
 * Value, and operations are called with at most one Value as argument. A value that cannot be
 * converted is refused with false, and the component keeps what it had. Fields that hold templates
 * or materials can only be read, and they show up as names.
 */
#include "core_fixture.hpp"

namespace tv::testing {
namespace {

TEST_F(EngineTest, FieldsAreReadAndWrittenByNameWithConversions) {
    auto& r = scene().createObject("R").addComponent<Recorder>();
    const TypeInfo& type = r.type();
    EXPECT_EQ(type.name(), "Recorder");
    struct Case {
        const char* field;
        Value value;
        bool accepted;
    };
    // The cases run in order on one component, so the checks after the loop see the last accepted
    // write to each field. Numbers convert between whole and fractional, as when speed takes the
    // integer 3, but neither text to a number nor a number to a bool.
    const Case cases[] = {
        {"count", Value(7), true},
        {"count", Value(7.9f), true},
        {"count", Value(std::string("x")), false},
        {"speed", Value(65.4f), true},
        {"speed", Value(3), true},
        {"armed", Value(true), true},
        {"armed", Value(2), false},
        {"label", Value(std::string("car")), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const FieldInfo* field = type.field(c.field);
        // An unknown name gives a null field, so this has to stop the test before the write below.
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->write(r, c.value), c.accepted);
    }
    EXPECT_EQ(r.count, 7);  // 7.9 truncates toward zero
    EXPECT_FLOAT_EQ(r.speed, 3);
    EXPECT_TRUE(r.armed);
    EXPECT_EQ(toDisplayString(type.field("label")->read(r)), "car");
    EXPECT_EQ(type.field("nothing"), nullptr);
}

TEST_F(EngineTest, OperationsAreCalledByNameWithTheirArgument) {
    GameObject& other = scene().createObject("Other");
    auto& r = scene().createObject("R").addComponent<Recorder>();
    EXPECT_TRUE(r.callOperation("Ping"));
    EXPECT_TRUE(r.callOperation("Add", Value(3)));
    EXPECT_TRUE(r.callOperation("Scale", Value(2.5f)));
    EXPECT_TRUE(r.callOperation("Arm", Value(true)));
    EXPECT_TRUE(r.callOperation("Rename", Value(std::string("Level1"))));
    EXPECT_TRUE(r.callOperation("Aim", Value(&other)));
    EXPECT_FALSE(r.callOperation("Add", Value(std::string("three"))));
    EXPECT_FALSE(r.callOperation("Missing"));
    // The refused Add and the unknown operation leave no trace: 4 comes from the accepted calls
    // alone.
    EXPECT_EQ(r.count, 4);
    EXPECT_FLOAT_EQ(r.speed, 2.5f);
    EXPECT_TRUE(r.armed);
    EXPECT_EQ(r.label, "Level1");
    // The object passed as a plain pointer comes back as the same object through get(), while the
    // display text of the field is its name.
    EXPECT_EQ(r.target.get(), &other);
    EXPECT_EQ(toDisplayString(r.type().field("target")->read(r)), "Other");
}

// Templates and materials are handed over by scene code; a table shows them by name only.
class AssetHolder : public Behaviour<AssetHolder> {
  public:
    static constexpr const char* kTypeName = "AssetHolder";
    static void describe(TypeBuilder<AssetHolder>& t) {
        // Both members are registered with the same call, yet the vector becomes a list field,
        // with a count and reads by index.
        t.field("cars", &AssetHolder::cars).field("sky", &AssetHolder::sky);
    }
    std::vector<Prefab> cars;
    MaterialPtr sky;
};

TEST_F(EngineTest, TemplateAndMaterialFieldsShowTheirNamesAndRefuseWrites) {
    auto& holder = scene().createObject("Holder").addComponent<AssetHolder>();
    // The second entry is empty on purpose, to show that a list counts it and reads it as empty
    // text.
    holder.cars = {Prefab{"Sedan", [](GameObject&) {}}, Prefab{}};
    const FieldInfo* cars = holder.type().field("cars");
    const FieldInfo* sky = holder.type().field("sky");
    ASSERT_NE(cars, nullptr);
    ASSERT_NE(sky, nullptr);
    EXPECT_TRUE(cars->list);
    EXPECT_EQ(cars->count(holder), 2u);
    EXPECT_EQ(toDisplayString(cars->read(holder, 0)), "Sedan");
    EXPECT_EQ(toDisplayString(cars->read(holder, 1)), "") << "an empty template has no name";
    EXPECT_EQ(toDisplayString(sky->read(holder)), "") << "no material";
    holder.sky = std::make_shared<Material>("sky_dusk");
    EXPECT_EQ(toDisplayString(sky->read(holder)), "sky_dusk");
    EXPECT_TRUE(cars->readOnly());
    EXPECT_TRUE(sky->readOnly());
    // The refusal must also leave the shared material untouched, so its name is checked
    // afterwards.
    EXPECT_FALSE(sky->write(holder, Value(std::string("sky_day"))));
    EXPECT_EQ(holder.sky->name, "sky_dusk");
}

}  // namespace
}  // namespace tv::testing
