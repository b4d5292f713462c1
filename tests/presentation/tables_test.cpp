// What scenes, scenarios and snapshots reach by name on the presentation components.
#include "presentation/CarRotate.hpp"
#include "presentation/CarUnlocksystem.hpp"
#include "presentation/Car_Selctio.hpp"
#include "presentation/Chk_distance.hpp"
#include "presentation/GarageOrbitCamera.hpp"
#include "presentation/MouseLock.hpp"
#include "presentation/PictureFade.hpp"
#include "presentation/RoadPieceData.hpp"
#include "presentation/RoateObject.hpp"
#include "presentation/Rotate.hpp"
#include "presentation/RotationDisco.hpp"
#include "presentation/SetScrollSpeed.hpp"
#include "presentation/ShowroomOrbitCamera.hpp"
#include "presentation/UIWheelRotation.hpp"
#include "presentation/UI_SlideIn.hpp"
#include "presentation/UiAnchor.hpp"
#include "presentation/textureMoving.hpp"
#include "support/game_fixture.hpp"

namespace tv::testing {
namespace {

// Checks what the presentation components let others reach by name, using their static type
// information and no loaded scene. The first test walks a list of rows, each tying one component's
// type to names sorted by how they must answer: settable, read-only, callable or not found. The
// second pins the order of an enum's names to its numeric values. The third checks that five
// components give their own name and report no hooks when freshly constructed.
struct Table {
    const TypeInfo& type;
    std::vector<const char*> fields;
    std::vector<const char*> readOnly;
    std::vector<const char*> operations;
    std::vector<const char*> hidden;  ///< private: never reached by name
};

TEST(PresentationTables, EveryPublicFieldAndOperationIsReachableByItsName) {
    // The loop below goes from the listed names to the type, so it notices a name that vanished or
    // changed its kind, but a field newly added to a component is covered only once its row lists
    // it.
    const Table tables[] = {
        {UIWheelRotation::staticType(), {"speed"}, {}, {}, {}},
        {RoateObject::staticType(), {"RotationSpeed"}, {}, {}, {}},
        {Rotate::staticType(), {"speed"}, {}, {"Main"}, {}},
        {SetScrollSpeed::staticType(), {"flipDirection", "speed"}, {"timer"}, {"Main"}, {}},
        {MouseLock::staticType(), {}, {"pointerHidden"}, {}, {}},
        {UiAnchor::staticType(), {}, {"changed"}, {"AnchorAll"}, {}},
        {textureMoving::staticType(),
         {"horizontalScrollSpeed", "verticalScrollSpeed"},
         {"scroll"},
         {"DoActivateTrigger"},
         {}},
        {UI_SlideIn::staticType(),
         {"slideType", "smooth"},
         {"targetX", "targetY", "currentX", "currentY"},
         {"OpenWindow", "CloseWindow"},
         {"rect"}},
        {CarRotate::staticType(),
         {"rotateSpeed", "CarNameUI", "root", "cars"},
         {"currentCar"},
         {"Left", "Right", "ActiveCurrentCar"},
         {"rootStart"}},
        {CarUnlocksystem::staticType(), {}, {"i", "currentVehicle"}, {}, {}},
        {GarageOrbitCamera::staticType(),
         {"target", "lookHeight", "degreesPerPixel", "stickSpeed", "minPitch", "maxPitch", "glide"},
         {"yaw", "pitch"},
         {},
         {}},
        {ShowroomOrbitCamera::staticType(),
         {"showroom", "pivot", "degreesPerPixel", "stickSpeed", "minPitch", "maxPitch", "glide", "settle"},
         {"yaw", "pitch"},
         {},
         {}},
        {PictureFade::staticType(),
         {"delay", "fadeInSeconds", "holdSeconds", "fadeOutSeconds"},
         {"strength"},
         {},
         {"images"}},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.type.name());
        for (const char* name : t.fields) {
            // A missing name stops the whole test here, because the next check dereferences the
            // pointer; a field of the wrong kind only records a failure and the walk goes on.
            ASSERT_NE(t.type.field(name), nullptr) << name;
            EXPECT_TRUE(t.type.field(name)->set) << name << " can be set";
        }
        for (const char* name : t.readOnly) {
            ASSERT_NE(t.type.field(name), nullptr) << name;
            EXPECT_FALSE(t.type.field(name)->set) << name << " is read-only";
        }
        for (const char* name : t.operations)
            EXPECT_NE(t.type.operation(name), nullptr) << name;
        // Hidden names are looked up among the fields alone: for UI_SlideIn, rect must give null
        // while targetX beside it is found and read-only.
        for (const char* name : t.hidden)
            EXPECT_EQ(t.type.field(name), nullptr) << name;
    }
}

TEST(PresentationTables, TheSlideTypesCountFromTheBottomEdge) {
    const FieldInfo* slide = UI_SlideIn::staticType().field("slideType");
    ASSERT_NE(slide, nullptr);
    // The vectors are compared place by place, so each name's position is its number: FromBottom
    // is 0 and FromRight 3, which the following line ties to the enum itself. Moving FromRight in
    // one alone breaks the pair.
    EXPECT_EQ(slide->enumNames, (std::vector<std::string>{"FromBottom", "FromTop", "FromLeft", "FromRight"}));
    EXPECT_EQ(static_cast<int>(SlideType::FromRight), 3);
}

TEST(PresentationTables, TheMarkersCarryTheirNamesAndNoHooks) {
    const struct {
        const TypeInfo& type;
        const char* name;
        // Read from a temporary component that is gone once the array is built, so the value is
        // kept and not the component.
        uint32_t hooks;
    } markers[] = {{CarUnlocksystem::staticType(), "CarUnlocksystem", CarUnlocksystem().hooks()},
                   {Car_Selctio::staticType(), "Car_Selctio", Car_Selctio().hooks()},
                   {Chk_distance::staticType(), "Chk_distance", Chk_distance().hooks()},
                   {RoadPieceData::staticType(), "RoadPieceData", RoadPieceData().hooks()},
                   {RotationDisco::staticType(), "RotationDisco", RotationDisco().hooks()}};
    for (const auto& m : markers) {
        EXPECT_EQ(m.type.name(), m.name);
        EXPECT_EQ(m.hooks, 0u) << m.name << " costs nothing per frame";
    }
}

}  // namespace
}  // namespace tv::testing
