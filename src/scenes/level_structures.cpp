#include "scenes/level_structures.hpp"

#include <algorithm>
#include <cmath>

#include "content/prop_meshes.hpp"
#include "content/scenery_meshes.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/math.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scenes/shared_tints.hpp"
#include "state/tags.hpp"

namespace tv {
namespace {

constexpr float kTunnelPiece = 10;       ///< the tunnel mesh's length, scene units
constexpr float kTunnelMeshWidth = 14;   ///< its inner width
constexpr float kTunnelHeight = 7.4f;    ///< the top of its vault, outside
constexpr float kTunnelShoulder = 4.5f;  ///< the top of its walls, outside
constexpr float kHillHeight = 24;        ///< scene units above the road
constexpr float kHillWidth = 170;        ///< across the road
constexpr float kMarkerDepth = 10;       ///< along the road, of the tunnel markers
constexpr float kMarkerLead = 22;        ///< from the mouth to the start marker, and from the far end on
constexpr float kWaterDepth = 5;         ///< below the road
constexpr float kGirderPiece = 10;       ///< the truss mesh's length
constexpr float kPierEvery = 30;         ///< scene units between piers

const glm::vec4 kHillGreen{0.34f, 0.5f, 0.26f, 1};
const glm::vec4 kWaterBlue{0.16f, 0.36f, 0.5f, 1};
const glm::vec4 kDeck{0.55f, 0.55f, 0.53f, 1};

GameObject& piece(Scene& scene, GameObject& parent, const char* name, MeshAsset mesh, const glm::vec3& at,
                  const glm::quat& rotation, const glm::vec3& scale, const glm::vec4& tint) {
    GameObject& o = scene.createObject(name, &parent);
    o.transform().setPositionAndRotation(at, rotation);
    o.transform().setLocalScale(scale);
    o.addComponent<MeshRenderer>(mesh, tint == glm::vec4(1) ? nullptr : sharedTint(tint));
    return o;
}

GameObject& volume(Scene& scene, GameObject& parent, const char* name, const char* tag, const glm::vec3& at,
                   const glm::quat& rotation, const glm::vec3& size) {
    GameObject& o = scene.createObject(name, &parent);
    o.setTag(tag);
    o.transform().setPositionAndRotation(at, rotation);
    o.addComponent<BoxCollider>(size, glm::vec3(0), true);
    return o;
}

}  // namespace

GameObject& buildTunnel(Scene& scene, GameObject& parent, const RoadLayout& road,
                        const LevelStretch& stretch) {
    const RoadFrame& f = road.frame;
    const glm::quat facing = f.facing();
    GameObject& tunnel = scene.createObject("Tunnel", &parent);
    // Wide enough for the road and its barriers.
    const float widen = std::max(1.0f, (road.halfWidth() + 1.0f) * 2 / kTunnelMeshWidth);
    const int pieces = std::max(1, static_cast<int>(std::round(stretch.length / kTunnelPiece)));
    const float pieceLength = stretch.length / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i)
        piece(scene, tunnel, "TunnelSection", propMesh(PropMesh::Tunnel),
              f.at(stretch.at + (static_cast<float>(i) + 0.5f) * pieceLength, 0, 0), facing,
              {widen, 1, pieceLength / kTunnelPiece}, glm::vec4(1));
    const float middle = stretch.at + stretch.length * 0.5f;
    // The hill runs from mouth to mouth, cut open where the tube runs through it: near the mouths,
    // where the hillside is low, the tube shows.
    TunnelPassage passage;
    passage.halfWidth = kTunnelMeshWidth * 0.5f * widen + 0.9f;
    passage.shoulder = kTunnelShoulder;
    passage.top = kTunnelHeight;
    piece(scene, tunnel, "Hill",
          tunnelHillMesh(kHillWidth, kHillHeight, stretch.length + 2 * kHillOverhang, passage),
          f.at(middle, 0, -0.2f), facing, glm::vec3(1), kHillGreen);

    // A concrete frame round each mouth, where the hillside meets the tube.
    const glm::vec4 concrete{0.72f, 0.71f, 0.68f, 1};
    for (const float mouth : {stretch.at, stretch.at + stretch.length}) {
        for (const float side : {-1.0f, 1.0f})
            piece(scene, tunnel, "Portal", primitives::cube(),
                  f.at(mouth, side * (passage.halfWidth + 1.4f), (kTunnelHeight + 1.5f) * 0.5f), facing,
                  {3, kTunnelHeight + 1.5f, 1.2f}, concrete);
        piece(scene, tunnel, "Portal", primitives::cube(), f.at(mouth, 0, kTunnelHeight + 0.3f), facing,
              {2 * passage.halfWidth + 5.6f, 2.4f, 1.2f}, concrete);
    }

    volume(scene, tunnel, "TunnelStart", tags::tunnelStart, f.at(stretch.at - kMarkerLead, 0, 2), facing,
           {road.halfWidth() * 2, 4, kMarkerDepth});
    volume(scene, tunnel, "TunnelExit", tags::tunnelExit,
           f.at(stretch.at + stretch.length + kMarkerLead, 0, 2), facing,
           {road.halfWidth() * 2, 4, kMarkerDepth});
    // The hill from just inside one mouth to just inside the other, down to the road.
    return volume(scene, tunnel, "HillOutOfBounds", tags::Spawn, f.at(middle, 0, kHillHeight * 0.5f), facing,
                  {kHillWidth * 0.8f, kHillHeight, std::max(stretch.length - 10, 10.0f)});
}

void buildBridge(Scene& scene, GameObject& parent, const RoadLayout& road, const LevelStretch& stretch,
                 const glm::vec3& bankColour) {
    const RoadFrame& f = road.frame;
    const glm::quat facing = f.facing();
    GameObject& bridge = scene.createObject("Bridge", &parent);
    const float middle = stretch.at + stretch.length * 0.5f;
    const float width = road.halfWidth() * 2 + 2;
    piece(scene, bridge, "Deck", primitives::cube(), f.at(middle, 0, -0.7f), facing,
          {width, 1.3f, stretch.length}, kDeck);
    for (float s = stretch.at + kPierEvery * 0.5f; s < stretch.at + stretch.length; s += kPierEvery)
        for (const float side : {-1.0f, 1.0f})
            piece(scene, bridge, "Pier", sceneryMesh(SceneryMesh::BridgePier),
                  f.at(s, side * road.halfWidth() * 0.6f, -kWaterDepth - 1), facing,
                  {1, kWaterDepth - 0.3f, 1}, glm::vec4(1));
    const int girders = std::max(1, static_cast<int>(std::round(stretch.length / kGirderPiece)));
    const float girderLength = stretch.length / static_cast<float>(girders);
    for (int i = 0; i < girders; ++i)
        for (const float side : {-1.0f, 1.0f})
            piece(scene, bridge, "Truss", sceneryMesh(SceneryMesh::BridgeGirder),
                  f.at(stretch.at + (static_cast<float>(i) + 0.5f) * girderLength,
                       side * (road.halfWidth() + 1.1f), 0),
                  facing, {1, 1, girderLength / kGirderPiece}, glm::vec4(1));
    // The river across the whole land, and its banks sloping down to it at both ends.
    const float across = RoadLayout::kLandReach * 2;
    piece(scene, bridge, "River", sceneryMesh(SceneryMesh::Water), f.at(middle, 0, -kWaterDepth), facing,
          {across, 1, stretch.length + 2 * kBankWidth}, kWaterBlue);
    const float slope = glm::degrees(std::atan2(kWaterDepth, kBankWidth));
    for (const float end : {-1.0f, 1.0f}) {
        const float s =
            end < 0 ? stretch.at - kBankWidth * 0.5f : stretch.at + stretch.length + kBankWidth * 0.5f;
        // Tipped so that its top runs from the land's edge down into the water.
        const glm::quat tip = facing * eulerToQuat({-end * slope, 0, 0});
        piece(scene, bridge, "Bank", primitives::cube(), f.at(s, 0, -kWaterDepth * 0.5f - 0.6f), tip,
              {across, 1.2f, std::hypot(kBankWidth, kWaterDepth)}, glm::vec4(bankColour * 0.75f, 1));
    }
}

}  // namespace tv
