#pragma once
#include "scenes/road_frame.hpp"

namespace tv {

class GameObject;
class Scene;

/// The road of a level scene: its lanes, its extent and where it lies.
struct RoadLayout {
    RoadFrame frame = RoadFrame::levelRoad();
    int lanes = 3;           ///< side by side; lane 0 is the leftmost in the driving direction
    bool twoWay = false;     ///< the left half of the lanes carries oncoming traffic
    float laneWidth = 3.5f;  ///< scene units
    float shoulder = 0.75f;  ///< paved strip outside the edge lines
    float from = -80;        ///< where the road begins, along it
    float to = 1900;         ///< where it ends
    /// Land (and the ground under it) reaches this far to either side of the road, scene units.
    static constexpr float kLandReach = 300;

    float halfWidth() const { return lanes * laneWidth * 0.5f + shoulder; }
    /// Across-road position of lane `lane`'s centre.
    float laneCentre(int lane) const { return (lane - (lanes - 1) * 0.5f) * laneWidth; }
    /// True for a lane whose traffic comes the other way.
    bool oncoming(int lane) const { return twoWay && lane < lanes / 2; }
    /// The first lane driven the player's way.
    int firstOwnLane() const { return twoWay ? lanes / 2 : 0; }
};

/// Lays the road all the levels of a scene share: its surface with the markings, the ground under
/// it, barriers along both edges, and the out-of-bounds volumes ("Spawn") beyond them, past both
/// ends and below the world. Returns the object that holds it all.
GameObject& buildLevelRoad(Scene& scene, const RoadLayout& road);

/// A scenery mesh placed in the world, turned to `heading`, scaled and tinted.
GameObject& placeProp(Scene& scene, GameObject& parent, const char* name, int mesh, const glm::vec3& at,
                      float heading, const glm::vec3& scale = glm::vec3(1),
                      const glm::vec4& tint = glm::vec4(1));

}  // namespace tv
