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
    EXPECT_EQ(r.count, 4);
    EXPECT_FLOAT_EQ(r.speed, 2.5f);
    EXPECT_TRUE(r.armed);
    EXPECT_EQ(r.label, "Level1");
    EXPECT_EQ(r.target.get(), &other);
    EXPECT_EQ(toDisplayString(r.type().field("target")->read(r)), "Other");
}

}  // namespace
}  // namespace tv::testing
