#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/handle.hpp"

namespace tv {

class GameObject;
class RoadGuide;
class Scene;

/// Something on the road as a driver sees it, in the road's own terms.
struct SeenObstacle {
    float s = 0;              ///< centre along the road, scene units
    float x = 0;              ///< centre across it (right positive), scene units
    float halfLength = 2.3f;  ///< along the road, scene units
    float halfWidth = 1.0f;   ///< across it, scene units
    float speed = 0;          ///< along the road, units per second (negative: coming the other way)
    float drift = 0;          ///< across the road, units per second (a car changing lanes)
    bool hazard = false;      ///< road works and the like: running into it ends the drive
    bool merging = false;     ///< about to move over into a neighbouring lane (see markMergingCars)
};

/// What a driver on a road keeps an eye on: the other cars (traffic, rivals, opponents) and the
/// hazards tagged "Crash", each placed on the road and with the speed it was seen to move at.
/// Nothing is read but where things are and how big they look.
class RoadWatch {
  public:
    /// Scene units along the road behind and ahead of the driver outside which nothing is placed.
    static constexpr float kBehind = 60;
    static constexpr float kAhead = 320;

    /// Looks the scene over again when what it holds has changed (at most once a second of game
    /// time), keeping what was learnt of things still there. `self` is the driver's own car.
    void refresh(Scene& scene, const GameObject& self, float time);
    /// Places everything near `selfS` on `road` at game time `time`.
    void observe(const RoadGuide& road, float selfS, float time);
    /// What was placed by the last observe, in no particular order.
    std::span<const SeenObstacle> seen() const { return seen_; }
    std::span<SeenObstacle> seen() { return seen_; }
    /// How many things are being watched.
    std::size_t watched() const { return tracked_.size(); }

  private:
    struct Tracked {
        Ref<GameObject> object;
        glm::vec2 minXZ{-1, -2.3f};  ///< footprint in the object's own axes, scene units
        glm::vec2 maxXZ{1, 2.3f};
        bool hazard = false;
        int segment = -1;  ///< where on the road it was last found
        float lastS = 0;
        float lastX = 0;
        float lastTime = -1;
        float speed = 0;
        float drift = 0;
    };
    void track(GameObject& object, bool hazard, std::vector<Tracked>& into) const;
    /// True when `o` is watched by the driver of `self`; `hazard` says whether as a hazard.
    static bool watches(const GameObject& o, const GameObject& self, bool& hazard);
    /// True when the scene has changed since the last look by retags alone, and those left what
    /// is watched, and as what, as it was.
    bool onlyRetagsKeptTheSameThings(const Scene& scene, const GameObject& self) const;
    /// True when `t` was placed a moment ago far outside the stretch watched around `selfS`.
    static bool farOff(const Tracked& t, float selfS, float time);

    std::vector<Tracked> tracked_;
    std::vector<Tracked> scratch_;  ///< the list a refresh builds, kept for its memory
    std::vector<SeenObstacle> seen_;
    uint64_t stamp_ = 0;
    uint64_t structure_ = 0;      ///< the scene's structure stamp at the last look
    std::size_t retagsSeen_ = 0;  ///< the scene's retag count at the last look
    float lastRefresh_ = -1e9f;
};

}  // namespace tv
