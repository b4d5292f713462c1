/*
 * Lays out a level's ground and what stands on it from one seeded run of random numbers.
 * buildLevelLand() works out the keepouts, lays the field rows, plants the props for the level's
 * kind of scenery, adds lamps and distant hills, and then has the tunnels and bridges built. The
 * planting functions go along the road in steps and place props through Planting::put(), which
 * turns down places the keepouts block. Fields, props and hills draw from the same generator in
 * turn, so an added, dropped or moved draw changes what is laid after it.
 */
#include "scenes/level_land.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "content/prop_meshes.hpp"
#include "content/scenery_meshes.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scenes/level_random.hpp"
#include "scenes/level_structures.hpp"
#include "scenes/shared_tints.hpp"

namespace tv {
namespace {

constexpr float kRowLength = 50;      ///< land is laid in rows this long along the road
constexpr float kTileSize = 50;       ///< the ground tile mesh's size
constexpr float kBeyondFinish = 300;  ///< scenery goes on this far past the finish
constexpr float kSeaFrom = 70;        ///< scene units left of the road where the coast's sea begins
constexpr float kHillSpan = 90;       ///< half the width of a tunnel's hill, with a margin

/// Stretches of road where nothing is planted near it: over a tunnel (its hill), over a river.
class Keepouts {
  public:
    // A tunnel blocks a strip kHillSpan to either side, with 12 units to spare at each end: one at
    // 200 that is 100 long blocks 188 to 312 where x is within 90. A bridge gets a reach of 1e9,
    // which blocks the full width and is also how river() tells it from a tunnel, so a tunnel's
    // reach must stay under 1e8.
    explicit Keepouts(const TrafficLevelSpec& level) {
        for (const LevelStretch& t : level.tunnels)
            spans_.push_back({t.at - 12, t.at + t.length + 12, kHillSpan});
        for (const LevelStretch& b : level.bridges)
            spans_.push_back({b.at - kBankWidth - 4, b.at + b.length + kBankWidth + 4, 1e9f});
    }
    /// True when nothing may stand at `s` along and `x` across the road.
    bool blocked(float s, float x) const {
        for (const Span& span : spans_)
            if (s > span.from && s < span.to && std::fabs(x) < span.reach)
                return true;
        return false;
    }
    /// True when the row of land from `s0` to `s1` crosses a river.
    bool river(float s0, float s1) const {
        // Taking 4 off each end undoes the margin the constructor added, so a row counts once it
        // overlaps the river and its banks, while one that only touches their end does not.
        for (const Span& span : spans_)
            if (span.reach > 1e8f && s1 > span.from + 4 && s0 < span.to - 4)
                return true;
        return false;
    }

  private:
    struct Span {
        float from, to, reach;
    };
    std::vector<Span> spans_;
};

/// What one level's land is laid with.
struct Planting {
    Scene& scene;
    GameObject& group;
    const RoadLayout& road;
    const Keepouts& keepouts;
    LevelRandom& random;

    /// A prop at `s` along and `x` across, turned `turn` degrees from the road, unless the place is kept
    /// free.
    GameObject* put(const char* name, MeshAsset mesh, float s, float x, float turn, const glm::vec3& scale,
                    const glm::vec4& tint, float y = 0) {
        // Callers draw their random numbers as arguments, before this test, so a blocked prop uses
        // up the same draws as a placed one. A caller that uses the result must be ready for
        // nullptr.
        if (keepouts.blocked(s, x))
            return nullptr;
        GameObject& o = scene.createObject(name, &group);
        o.transform().setPositionAndRotation(road.frame.at(s, x, y),
                                             eulerToQuat({0, RoadFrame::kHeading + turn, 0}));
        o.transform().setLocalScale(scale);
        o.addComponent<MeshRenderer>(mesh, tint == glm::vec4(1) ? nullptr : sharedTint(tint));
        return &o;
    }
    float edge() const { return road.halfWidth() + 2; }
    float side() { return random.chance(0.5f) ? -1.0f : 1.0f; }
};

const std::array<glm::vec4, 4> kLeafTints{
    {{0.22f, 0.52f, 0.24f, 1}, {0.28f, 0.58f, 0.22f, 1}, {0.18f, 0.42f, 0.22f, 1}, {0.45f, 0.55f, 0.2f, 1}}};
const std::array<glm::vec4, 5> kWallTints{{{0.78f, 0.76f, 0.72f, 1},
                                           {0.58f, 0.62f, 0.7f, 1},
                                           {0.72f, 0.6f, 0.5f, 1},
                                           {0.45f, 0.48f, 0.55f, 1},
                                           {0.85f, 0.82f, 0.74f, 1}}};
const glm::vec4 kFarmRed{0.62f, 0.2f, 0.15f, 1};
const glm::vec4 kRockGrey{0.55f, 0.53f, 0.5f, 1};
const glm::vec4 kSea{0.12f, 0.34f, 0.52f, 1};

template <std::size_t N>
const glm::vec4& pick(LevelRandom& random, const std::array<glm::vec4, N>& from) {
    // Scales a draw to an index: with five tints, 0.5 gives 2.5 and so entry 2. The cap covers a
    // draw of 1, which would otherwise read one past the end.
    return from[std::min(N - 1, static_cast<std::size_t>(random.next() * static_cast<float>(N)))];
}

void tree(Planting& p, float s, float x, float size, const glm::vec4& tint) {
    p.put("Tree", propMesh(PropMesh::Tree), s, x, p.random.next() * 360, glm::vec3(size), tint);
}

// Each step of 24 units tries two trees a side and, about one time in seventeen, a farm. The farm
// is measured from the middle of the road, not from edge(), and the barn's offset is multiplied by
// side so that it stands further out than the house on either hand: a house at -60 has its barn at
// -68.
void countryside(Planting& p, float from, float to) {
    for (float s = from; s < to; s += 24)
        for (const float side : {-1.0f, 1.0f}) {
            for (int i = 0; i < 2; ++i)
                if (p.random.chance(0.7f))
                    tree(p, s + p.random.range(0, 20), side * (p.edge() + p.random.range(5, 35)),
                         p.random.range(0.8f, 1.5f), pick(p.random, kLeafTints));
            if (p.random.chance(0.06f)) {
                // A farm: a long low house and a barn, trees round them.
                const float x = side * p.random.range(55, 110);
                p.put("Farmhouse", propMesh(PropMesh::Building), s, x, 0, {1.6f, 0.42f, 1.1f},
                      pick(p.random, kWallTints));
                p.put("Barn", propMesh(PropMesh::Building), s + 22, x + side * 8, 90, {1.2f, 0.5f, 1.0f},
                      kFarmRed);
                for (int i = 0; i < 4; ++i)
                    tree(p, s + p.random.range(-20, 40), x + side * p.random.range(-25, 25),
                         p.random.range(1.0f, 1.6f), pick(p.random, kLeafTints));
            }
        }
}

void forest(Planting& p, float from, float to) {
    const glm::vec4 dark{0.16f, 0.36f, 0.2f, 1};
    for (float s = from; s < to; s += 9)
        for (const float side : {-1.0f, 1.0f}) {
            // Each band gets one tree at most per step, and the bands widen from 10 to 18 to 38
            // units, so the wood is thickest by the road and thins out behind.
            for (const auto& [near, far] :
                 {std::pair{4.0f, 14.0f}, std::pair{14.0f, 32.0f}, std::pair{32.0f, 70.0f}})
                if (p.random.chance(0.8f))
                    tree(p, s + p.random.range(0, 8), side * (p.edge() + p.random.range(near, far)),
                         p.random.range(1.0f, 2.1f),
                         p.random.chance(0.6f) ? dark : pick(p.random, kLeafTints));
            if (p.random.chance(0.12f))
                p.put("Rock", sceneryMesh(SceneryMesh::Rock), s, side * (p.edge() + p.random.range(2, 12)),
                      p.random.next() * 360, glm::vec3(p.random.range(1.2f, 3.5f)), kRockGrey);
        }
}

void city(Planting& p, float from, float to) {
    for (float s = from; s < to; s += 32)
        for (const float side : {-1.0f, 1.0f}) {
            if (p.random.chance(0.85f)) {
                // The depth is drawn ahead of the call because it is used twice, as a scale and in
                // the offset: a depth of 2 adds 10, which puts the tower 20 to 30 units past the
                // edge. Deeper towers so stand further back.
                const float width = p.random.range(1.4f, 2.6f), depth = p.random.range(1.4f, 2.2f);
                p.put("Tower", propMesh(PropMesh::Building), s + p.random.range(0, 8),
                      side * (p.edge() + 10 + depth * 5 + p.random.range(0, 10)), 0,
                      {width, p.random.range(1.6f, 5.5f), depth}, pick(p.random, kWallTints));
            }
            if (p.random.chance(0.6f))
                p.put("Block", propMesh(PropMesh::Building), s + p.random.range(0, 20),
                      side * (p.edge() + p.random.range(55, 90)), 0,
                      {p.random.range(2, 3.5f), p.random.range(2.5f, 7), p.random.range(2, 3)},
                      pick(p.random, kWallTints));
            if (p.random.chance(0.35f))
                tree(p, s + 16, side * (p.edge() + 4), p.random.range(0.6f, 0.9f),
                     pick(p.random, kLeafTints));
        }
}

// Negative x is the sea side. Palms, one lot of rocks and the huts take a minus sign and stand
// towards the sea; the scrub trees and the other rocks stand inland. There is no loop over the
// sides, as they differ in what is put on them.
void coast(Planting& p, float from, float to) {
    const glm::vec4 scrub{0.42f, 0.48f, 0.26f, 1};
    for (float s = from; s < to; s += 28) {
        // The beach and the sea to the left.
        if (p.random.chance(0.7f))
            p.put("Palm", sceneryMesh(SceneryMesh::Palm), s + p.random.range(0, 20),
                  -(p.edge() + p.random.range(4, 22)), p.random.next() * 360,
                  glm::vec3(p.random.range(0.8f, 1.3f)), pick(p.random, kLeafTints));
        if (p.random.chance(0.2f))
            p.put("Rock", sceneryMesh(SceneryMesh::Rock), s + 10, -(p.edge() + p.random.range(25, 60)),
                  p.random.next() * 360, glm::vec3(p.random.range(1.5f, 4)), kRockGrey);
        // Scrub, rocks and a beach hut now and then on the land side.
        if (p.random.chance(0.5f))
            tree(p, s + p.random.range(0, 20), p.edge() + p.random.range(6, 40), p.random.range(0.6f, 1.0f),
                 scrub);
        if (p.random.chance(0.25f))
            p.put("Rock", sceneryMesh(SceneryMesh::Rock), s, p.edge() + p.random.range(3, 30),
                  p.random.next() * 360, glm::vec3(p.random.range(1, 3)), kRockGrey);
        if (p.random.chance(0.06f))
            p.put("Hut", propMesh(PropMesh::Building), s, -(p.edge() + p.random.range(30, 50)), 90,
                  {0.5f, 0.25f, 0.45f}, pick(p.random, kWallTints));
    }
}

void streetLights(Planting& p, float from, float to) {
    const MeshAsset post = sceneryMesh(SceneryMesh::LampPost);
    const MeshAsset glow = sceneryMesh(SceneryMesh::LampGlow);
    const glm::vec4 lamp{1.0f, 0.88f, 0.6f, 1};
    for (float s = from; s < to; s += 40)
        for (const float side : {-1.0f, 1.0f}) {
            // The arm reaches over the road from either side.
            const float turn = side < 0 ? 0.0f : 180.0f;
            // Lamps on the right start 20 units later, half a step, so the two sides alternate:
            // with from at 0, the left has 0, 40, 80 and the right 20, 60, 100.
            const float x = side * (p.road.halfWidth() + 1.6f);
            if (GameObject* pole =
                    p.put("StreetLamp", post, s + (side > 0 ? 20 : 0), x, turn, glm::vec3(1), glm::vec4(1)))
                pole->addComponent<MeshRenderer>(glow, sharedTint(lamp, 1));
        }
}

// Hills on the skyline on both sides, beyond the scenery.
void skyline(Planting& p, float from, float to, const glm::vec4& tint, float near, float far, float height,
             bool bothSides) {
    // Both hills of a pair share s, and the next gap is drawn afresh. put() still applies the
    // keepouts, so no hill is centred over a river, and a tunnel turns down hills closer than 90,
    // which can happen with the coast's range of 80 to 160. A height of 40 comes out between 24
    // and 48, and the base is sunk by 1.
    for (float s = from; s < to; s += p.random.range(180, 320))
        for (const float side : {-1.0f, 1.0f}) {
            if (!bothSides && side < 0)
                continue;
            const float size = p.random.range(130, 240);
            p.put("DistantHill", sceneryMesh(SceneryMesh::Hill), s, side * p.random.range(near, far),
                  p.random.next() * 360,
                  {size, height * p.random.range(0.6f, 1.2f), size * p.random.range(0.8f, 1.4f)}, tint, -1);
        }
}

// The fields: a row of land either side of the road every kRowLength, none where a river runs.
void fields(Scene& scene, GameObject& land, const RoadLayout& road, const Keepouts& keepouts,
            const LevelLook& look, LevelRandom& random) {
    const std::array<glm::vec4, 3> tints{glm::vec4(look.ground * 0.94f, 1), glm::vec4(look.ground, 1),
                                         glm::vec4(look.ground * 1.06f, 1)};
    const float reach = RoadLayout::kLandReach;
    for (float s = road.from - 100; s < road.to + 150; s += kRowLength) {
        // The row is left out whole, on both sides and with its sea, even if the river crosses
        // just part of it. No tint is drawn for it either, so moving a bridge can also change the
        // planting that follows.
        if (keepouts.river(s - kRowLength * 0.5f, s + kRowLength * 0.5f))
            continue;
        for (const float side : {-1.0f, 1.0f}) {
            const bool sea = look.scenery == Scenery::Coast && side < 0;
            const float inner = sea ? kSeaFrom : reach;
            GameObject& tile = scene.createObject("Field", &land);
            // A tile is centred half its width out, so it reaches from the road's middle to inner:
            // on the coast's left that is 70 wide, centred at -35, with a scale of 70 / 50 = 1.4.
            tile.transform().setPositionAndRotation(road.frame.at(s, side * inner * 0.5f, -0.01f),
                                                    road.frame.facing());
            tile.transform().setLocalScale({inner / kTileSize, 1, kRowLength / kTileSize});
            tile.addComponent<MeshRenderer>(primitives::groundTile(), sharedTint(pick(random, tints)));
            if (sea) {
                GameObject& water = scene.createObject("Sea", &land);
                water.transform().setPositionAndRotation(road.frame.at(s, -(kSeaFrom + reach) * 0.5f, -0.6f),
                                                         road.frame.facing());
                // The extra 200 widens the water past both ends of its stretch, and its lower
                // height keeps the overlap under the beach.
                water.transform().setLocalScale({reach - kSeaFrom + 200, 1, kRowLength});
                water.addComponent<MeshRenderer>(sceneryMesh(SceneryMesh::Water), sharedTint(kSea));
            }
        }
    }
}

}  // namespace

LevelLand buildLevelLand(Scene& scene, GameObject& levelRoot, const RoadLayout& road,
                         const TrafficLevelSpec& level, const LevelLook& look) {
    LevelLand result;
    // The seed depends on just the level's number and scenery, so a reload repeats the same draws:
    // number 3 with a scenery value of 1 gives 3 * 977 + 31 = 2962. The sum is unsigned, so large
    // values wrap.
    LevelRandom random(static_cast<uint32_t>(level.levelNus) * 977u +
                       static_cast<uint32_t>(look.scenery) * 31u);
    const Keepouts keepouts(level);
    GameObject& land = scene.createObject("Land", &levelRoot);
    fields(scene, land, road, keepouts, look, random);

    GameObject& scenery = scene.createObject("Scenery", &levelRoot);
    result.scenery = &scenery;
    Planting planting{scene, scenery, road, keepouts, random};
    const float from = road.from, to = level.length + kBeyondFinish;
    switch (look.scenery) {
        case Scenery::Countryside:
            countryside(planting, from, to);
            break;
        case Scenery::Forest:
            forest(planting, from, to);
            break;
        case Scenery::City:
            city(planting, from, to);
            break;
        case Scenery::Coast:
            coast(planting, from, to);
            break;
    }
    if (look.streetLights)
        streetLights(planting, from, to);
    // The skyline is not hidden in a tunnel: it is what the far mouth looks out on.
    Planting distant{scene, land, road, keepouts, random};
    const glm::vec4 hillTint(look.ground * 0.78f, 1);
    if (look.scenery == Scenery::Coast)
        skyline(distant, from, to + 300, hillTint, 80, 160, 40, false);  // the sea on the other side
    else if (look.scenery != Scenery::City)
        skyline(distant, from, to + 300, hillTint, 170, 280, look.scenery == Scenery::Forest ? 70 : 45, true);

    for (const LevelStretch& tunnel : level.tunnels) {
        GameObject& hill = buildTunnel(scene, levelRoot, road, tunnel);
        // Later tunnels are built too, but the first one's hill is the one handed back; with no
        // tunnels it stays nullptr.
        if (!result.tunnelHill)
            result.tunnelHill = &hill;
    }
    for (const LevelStretch& bridge : level.bridges)
        buildBridge(scene, levelRoot, road, bridge, look.ground);
    return result;
}

}  // namespace tv
