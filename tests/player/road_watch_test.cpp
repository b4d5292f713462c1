#include "player/road_watch.hpp"
#include "platform/physics/box_collider.hpp"
#include "state/tags.hpp"
#include "support/game_fixture.hpp"
#include "traffic/TrafficController.hpp"

namespace tv::testing {
namespace {

/// A driver's own car, two traffic cars and a lone box beside the road.
class RoadWatchTest : public GameTest {
  protected:
    RoadWatchTest() {
        load("Road", [this](Scene& s) {
            self = &car(s, "Self");
            car(s, "CarA");
            carB = &car(s, "CarB");
            box = &s.createObject("Box");
            box->addComponent<BoxCollider>(glm::vec3(2, 2, 2), glm::vec3(0), true);
            idle = &s.createObject("Idle");
        });
    }
    static GameObject& car(Scene& s, const char* name) {
        GameObject& o = s.createObject(name);
        o.addComponent<BoxCollider>(glm::vec3(2, 1.5f, 4.6f), glm::vec3(0), false);
        o.addComponent<TrafficController>();
        return o;
    }
    /// Looks again a second and a half after the last look.
    std::size_t lookAgain() {
        time += 1.5f;
        watch.refresh(scene(), *self, time);
        return watch.watched();
    }

    RoadWatch watch;
    GameObject* self = nullptr;
    GameObject* carB = nullptr;
    GameObject* box = nullptr;
    GameObject* idle = nullptr;
    float time = 0;
};

// Retags alone leave the objects as they were, and a look then passes over the rest of the scene:
// it must still see a box become a hazard or stop being one, however many retags came between.
TEST_F(RoadWatchTest, SeesWhatRetagsMakeHazardsAndWhatTheyStopBeingOne) {
    ASSERT_EQ(lookAgain(), 2u);  // the two other cars

    const struct {
        const char* change;
        std::function<void()> make;
        std::size_t watched;
    } steps[] = {
        {"a car retagged", [&] { carB->setTag(tags::left); }, 2},
        {"the box tagged a hazard", [&] { box->setTag(tags::Crash); }, 3},
        {"the box untagged", [&] { box->setTag("Untagged"); }, 2},
        {"a car tagged a hazard", [&] { carB->setTag(tags::Crash); }, 2},
        {"the car a car again", [&] { carB->setTag(tags::Traffic); }, 2},
        {"many retags, then the box a hazard",
         [&] {
             for (int i = 0; i < 400; ++i)
                 idle->setTag(i % 2 ? tags::left : tags::Traffic);
             box->setTag(tags::Crash);
         },
         3},
        {"the box switched off", [&] { box->setActive(false); }, 2},
        {"the box on again", [&] { box->setActive(true); }, 3},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.change);
        s.make();
        EXPECT_EQ(lookAgain(), s.watched);
    }
}

}  // namespace
}  // namespace tv::testing
