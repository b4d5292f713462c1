/*
 * Turns a sampled TrackPath and its TrackLayout into drawn meshes, driving colliders and barrier
 * boxes. trackChunks cuts the path into ranges of steps; the mesh and collider builders walk a
 * range with forEachStep, take a Section at both ends of a step and span quads between them at
 * offsets across the track. Both builders take surface points from sectionAt and bank edges from
 * bankFoot, so what is seen and what is driven on stay together. barrierPieces ignores the chunks
 * and follows the path by distance.
 */
#include "scenes/circuit_track_mesh.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "scenes/circuit_track_layout.hpp"
#include "scenes/circuit_track_path.hpp"

namespace tv {
namespace {

constexpr float kSurfaceLift = 0.03f;  ///< track surfaces lie this far above the path, clear of the ground
constexpr float kMarkLift = 0.02f;     ///< markings lie this far above the asphalt
constexpr float kBankSlope = 2;        ///< metres out per metre down
constexpr float kRailHeight = 0.85f;
constexpr float kWallHeight = 1.0f;
constexpr float kBarrierCollider = 1.3f;  ///< the barriers' colliders stand this high

glm::vec4 unpainted(const glm::vec3& rgb) {
    return {rgb, kUnpainted};
}

constexpr glm::vec4 kKerbRed{0.82f, 0.10f, 0.08f, kUnpainted};
constexpr glm::vec4 kKerbWhite{0.95f, 0.95f, 0.93f, kUnpainted};
constexpr glm::vec4 kYellow{0.96f, 0.78f, 0.12f, kUnpainted};
constexpr glm::vec4 kSteel{0.66f, 0.68f, 0.70f, kUnpainted};
constexpr glm::vec4 kPost{0.40f, 0.41f, 0.43f, kUnpainted};
constexpr glm::vec4 kConcrete{0.74f, 0.73f, 0.70f, kUnpainted};
constexpr glm::vec4 kTyre{0.08f, 0.08f, 0.09f, kUnpainted};

// Everything about one sample that the cross-section needs.
struct Section {
    glm::vec3 centre;  ///< on the road surface
    glm::vec3 right;   ///< level
    glm::vec3 up;      ///< the road's normal
    // Metres along the path. Dashes, kerb blocks and posts are keyed to it, so their patterns run
    // on from one chunk to the next.
    float s;
};

// The path's forward is level, so adding the grade tilts it along the slope. Crossed with the
// level right it gives an upward normal: forward +z and right +x give +y.
Section sectionAt(const TrackPath& path, int k) {
    const PathSample& p = path.samples()[static_cast<std::size_t>(k)];
    const glm::vec3 along = glm::normalize(p.forward + glm::vec3(0, p.grade, 0));
    return {p.position + glm::vec3(0, kSurfaceLift, 0), p.right, glm::normalize(glm::cross(along, p.right)),
            p.s};
}

// On a closed path sample 0 follows the last one; on an open path the last sample follows itself,
// which keeps the index in range.
int sampleAfter(const TrackPath& path, int k) {
    const int n = static_cast<int>(path.samples().size());
    return path.closed() ? (k + 1) % n : std::min(k + 1, n - 1);
}

// Calls `quad(a, b)` for every pair of neighbouring samples of the chunk.
template <class Fn>
void forEachStep(const TrackPath& path, const TrackChunk& chunk, Fn&& quad) {
    // Samples first..last make last - first steps. The next chunk begins at this one's last
    // sample, so both share that cross-section and no gap opens between them.
    for (int k = chunk.first; k < chunk.last; ++k)
        quad(k, sampleAfter(path, k));
}

// A strip between two offsets across the road (at the road's height), from sample a to sample b.
void strip(MeshData& mesh, const Section& a, const Section& b, float from, float to, float lift,
           const glm::vec4& colour) {
    // The lift goes straight up, not along the road's normal.
    const glm::vec3 l(0, lift, 0);
    mesh.addQuad(a.centre + a.right * from + l, a.centre + a.right * to + l, b.centre + b.right * to + l,
                 b.centre + b.right * from + l, (a.up + b.up) * 0.5f, colour);
}

// An upright face along the track at offset `at`, from height y0 to y1, facing `facing` (+1 right).
void wall(MeshData& mesh, const Section& a, const Section& b, float at, float y0, float y1, float facing,
          const glm::vec4& colour) {
    // y0 and y1 count from the road surface at each end, so the face climbs with the road.
    // `facing` turns only the normal; the corners keep their order.
    const glm::vec3 pa = a.centre + a.right * at, pb = b.centre + b.right * at;
    mesh.addQuad(pa + glm::vec3(0, y0, 0), pb + glm::vec3(0, y0, 0), pb + glm::vec3(0, y1, 0),
                 pa + glm::vec3(0, y1, 0), (a.right + b.right) * (0.5f * facing), colour);
}

// Where the bank meets the ground beside the barrier.
glm::vec3 bankFoot(const TrackPath& path, const TrackLayout& layout, int k, float side) {
    // The foot lies at 1 cm whatever the road's height, `reach` metres straight out from the
    // barrier's line.
    const Section c = sectionAt(path, k);
    const glm::vec3 top = c.centre + c.right * (side * layout.barrier);
    const float reach = bankReach(path, layout, k, side);
    return {top.x + c.right.x * side * reach, 0.01f, top.z + c.right.z * side * reach};
}

// With on = 3 and period = 9, s = 10 leaves 1 and is painted, while s = 13 leaves 4 and is not.
// Callers pass a step's first sample, so a whole step is painted or left out.
bool isDash(float s, float on, float period) {
    return std::fmod(s, period) < on;
}

// Degrees turned over the 20 m centred on s, whichever way the bend goes. The kerbs' limit of 7
// degrees is a radius of 20 / 0.122, about 164 m, and tighter bends get kerbs.
float bendAt(const TrackPath& path, float s) {
    return std::fabs(path.turn(s - 10, 20));
}

void addMarkings(MeshData& mesh, const TrackPath& path, const TrackLayout& layout, const TrackLook& look,
                 const Section& a, const Section& b) {
    const float hw = layout.halfWidth;
    for (const float side : {-1.0f, 1.0f}) {
        const float edge = side * (hw - 0.35f);
        strip(mesh, a, b, edge - 0.08f, edge + 0.08f, kMarkLift, look.lines);
    }
    if (layout.circuit) {
        // Kerbs on the bends, red and white in three-metre blocks.
        if (bendAt(path, a.s) > 7) {
            const glm::vec4& colour = isDash(a.s, 3, 6) ? kKerbRed : kKerbWhite;
            // The kerbs lie on the verge just outside the asphalt and are drawn only: the
            // colliders have no step here.
            for (const float side : {-1.0f, 1.0f})
                strip(mesh, a, b, side * hw, side * (hw + 1.3f), 0.05f, colour);
        }
        return;
    }
    // The two directions apart by a double yellow line; the lanes of each by white dashes.
    for (const float y : {-0.16f, 0.16f})
        strip(mesh, a, b, y - 0.06f, y + 0.06f, kMarkLift, kYellow);
    // Four lanes of 3.5 m have hw = 7, so there are 14 / 3.5 / 2 = 2 lanes each way and one dashed
    // line per side, at 3.5 m. With two lanes the loop does not run.
    if (isDash(a.s, 3, 9))
        for (int lane = 1; lane < static_cast<int>(hw * 2 / layout.laneWidth) / 2; ++lane)
            for (const float side : {-1.0f, 1.0f}) {
                const float x = side * lane * layout.laneWidth;
                strip(mesh, a, b, x - 0.07f, x + 0.07f, kMarkLift, look.lines);
            }
}

void addBarrier(MeshData& mesh, const TrackLayout& layout, const TrackLook& look, const Section& a,
                const Section& b) {
    for (const float side : {-1.0f, 1.0f}) {
        // The face towards the road stands at this offset and thickness is added outwards from it,
        // so no barrier style takes width from the verge.
        const float at = side * layout.barrier;
        const float inward = -side;
        switch (look.barrier) {
            case BarrierStyle::Rail:
                wall(mesh, a, b, at, 0.45f, kRailHeight, inward, kSteel);
                wall(mesh, a, b, at + side * 0.05f, 0.45f, kRailHeight, side, kSteel);
                if (isDash(a.s, 2, 4))
                    wall(mesh, a, b, at + side * 0.12f, 0, 0.75f, inward, kPost);
                break;
            case BarrierStyle::Wall:
                wall(mesh, a, b, at, 0, kWallHeight, inward, kConcrete);
                wall(mesh, a, b, at + side * 0.4f, 0, kWallHeight, side, kConcrete);
                strip(mesh, a, b, at, at + side * 0.4f, kWallHeight, kConcrete);
                break;
            case BarrierStyle::Tyres:
                wall(mesh, a, b, at, 0, kWallHeight, inward, isDash(a.s, 2, 4) ? kKerbRed : kKerbWhite);
                wall(mesh, a, b, at + side * 0.8f, 0, kWallHeight, side, kTyre);
                strip(mesh, a, b, at, at + side * 0.8f, kWallHeight, kTyre);
                break;
        }
    }
}

void addBanks(MeshData& mesh, const TrackPath& path, const TrackLayout& layout, const TrackLook& look, int ka,
              int kb, const Section& a, const Section& b) {
    for (const float side : {-1.0f, 1.0f}) {
        const glm::vec3 topA = a.centre + a.right * (side * layout.barrier);
        const glm::vec3 topB = b.centre + b.right * (side * layout.barrier);
        const glm::vec3 footA = bankFoot(path, layout, ka, side), footB = bankFoot(path, layout, kb, side);
        // The top includes the 3 cm surface lift and the foot is at 1 cm, so a step is skipped
        // when the path is below 3 cm at both ends. One higher end is enough to draw it, which
        // lets the bank taper down to the ground.
        if (topA.y - footA.y < 0.05f && topB.y - footB.y < 0.05f)
            continue;
        // A slope of 2 m out per metre down has a normal of 0.5 out to 1 up, so this must change
        // along with kBankSlope.
        const glm::vec3 outward = glm::normalize(a.right * side * 0.5f + glm::vec3(0, 1, 0));
        mesh.addQuad(topA, footA, footB, topB, outward, look.verge);
    }
}

std::shared_ptr<TriangleMesh> emptyMesh() {
    return std::make_shared<TriangleMesh>();
}

void triangleQuad(TriangleMesh& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                  const glm::vec3& d) {
    // Has to be read before the insertion, to be the index of `a`. The two triangles share the
    // diagonal a-c, so the corners must come in order round the quad.
    const auto base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {a, b, c, d});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

TrackLook TrackLook::of(const TrackTheme& theme) {
    return {unpainted(theme.asphalt), unpainted(theme.lines), unpainted(theme.verge), unpainted(theme.ground),
            theme.barrier};
}

// With 100 samples a chunk, an open path of 250 samples has 249 steps and gives 0-100, 100-200 and
// 200-249; a closed one ends with 200-250. `samples` must be above 0, as it is the loop's stride.
std::vector<TrackChunk> trackChunks(const TrackPath& path, int samples) {
    const int n = static_cast<int>(path.samples().size());
    const int end = path.closed() ? n : n - 1;  // the last step of a closed track joins its end to sample 0
    std::vector<TrackChunk> chunks;
    for (int first = 0; first < end; first += samples)
        chunks.push_back({first, std::min(first + samples, end)});
    return chunks;
}

float bankReach(const TrackPath& path, const TrackLayout& layout, int k, float side) {
    const PathSample& p = path.samples()[static_cast<std::size_t>(k)];
    const float height = std::max(p.position.y, 0.0f);
    float reach = height * kBankSlope;
    // On the inside of a bend the bank must stop short of the bend's middle.
    const float turn = path.turn(p.s - 10, 20);
    // A positive turn is to the right, so the product is positive on the inside of the bend.
    // Turning 30 degrees in 20 m is a radius of 38.2 m; with the barrier at 10.5 m the limit is
    // 0.85 * 38.2 - 10.5 = 22 m, which shortens the 24 m bank of a road 12 m up.
    if (turn * side > 0.5f) {
        const float radius = 20 / glm::radians(std::fabs(turn));
        reach = std::min(reach, std::max(0.85f * radius - layout.barrier, 1.0f));
    }
    return reach;
}

MeshData buildTrackChunkMesh(const TrackPath& path, const TrackLayout& layout, const TrackLook& look,
                             const TrackChunk& chunk) {
    MeshData mesh;
    forEachStep(path, chunk, [&](int ka, int kb) {
        const Section a = sectionAt(path, ka), b = sectionAt(path, kb);
        strip(mesh, a, b, -layout.halfWidth, layout.halfWidth, 0, look.asphalt);
        for (const float side : {-1.0f, 1.0f})
            strip(mesh, a, b, side * layout.halfWidth, side * layout.barrier, 0, look.verge);
        addMarkings(mesh, path, layout, look, a, b);
        addBarrier(mesh, layout, look, a, b);
        addBanks(mesh, path, layout, look, ka, kb, a, b);
    });
    // The bounds cover the quads present at this point, so this stays after the last of them.
    mesh.computeBounds();
    return mesh;
}

TrackChunkColliders buildTrackChunkColliders(const TrackPath& path, const TrackLayout& layout,
                                             const TrackChunk& chunk) {
    auto road = emptyMesh(), verge = emptyMesh();
    // Bank quads are laid on level stretches too, where addBanks draws none.
    forEachStep(path, chunk, [&](int ka, int kb) {
        const Section a = sectionAt(path, ka), b = sectionAt(path, kb);
        const auto at = [](const Section& c, float x) { return c.centre + c.right * x; };
        const float hw = layout.halfWidth, bo = layout.barrier;
        triangleQuad(*road, at(a, -hw), at(a, hw), at(b, hw), at(b, -hw));
        for (const float side : {-1.0f, 1.0f}) {
            triangleQuad(*verge, at(a, side * hw), at(a, side * bo), at(b, side * bo), at(b, side * hw));
            triangleQuad(*verge, at(a, side * bo), bankFoot(path, layout, ka, side),
                         bankFoot(path, layout, kb, side), at(b, side * bo));
        }
    });
    return {road, verge};
}

std::vector<BarrierPiece> barrierPieces(const TrackPath& path, const TrackLayout& layout) {
    std::vector<BarrierPiece> pieces;
    const float length = path.length();
    // On a closed path the last piece ends at `length`, which point() wraps to the start, so the
    // ring closes. An open path ends at its last sample, which can lie short of length().
    const float end = path.closed() ? length : path.samples().back().s;
    for (const float side : {-1.0f, 1.0f}) {
        float s = 0;
        // Stopping half a metre early avoids a sliver of a last piece. Each pass moves on by at
        // least 4 m or reaches the end.
        while (s < end - 0.5f) {
            // A chord strays from a bend of radius R by about L^2 / 8R: keep that within 20 cm.
            const float turn = std::fabs(path.turn(s, 20));
            const float radius = turn > 0.01f ? 20 / glm::radians(turn) : 1e6f;
            // The radius of the barrier's own curve, smaller than the road's on the inside and
            // larger on the outside. For a right turn of radius 38.2 m with the barrier at 10.5 m,
            // that is 27.7 m on the right and 48.7 m on the left.
            const float offset =
                std::max(radius - side * (path.turn(s, 20) > 0 ? 1.0f : -1.0f) * layout.barrier, 5.0f);
            // The chord rule solved for L: 27.7 m gives pieces of 6.7 m and 48.7 m gives 8.8 m,
            // while the 1e6 of a straight is capped at 48 m.
            const float step = std::clamp(std::sqrt(8 * offset * 0.2f), 4.0f, 48.0f);
            const float next = std::min(s + step, end);
            const glm::vec3 a = path.point(s, side * layout.barrier),
                            b = path.point(next, side * layout.barrier);
            const glm::vec3 along = b - a;
            // The box is turned by heading only and stays level, so |along.y| is added to its
            // height: it then spans from the road surface at the lower end to 1.3 m above the
            // surface at the higher end.
            const float run = glm::length(glm::vec2(along.x, along.z));
            // Overlapping a little at each end, so no car slips through where two pieces meet.
            pieces.push_back({(a + b) * 0.5f + glm::vec3(0, kBarrierCollider * 0.5f + kSurfaceLift, 0),
                              glm::degrees(std::atan2(along.x, along.z)),
                              {0.5f, kBarrierCollider + std::fabs(along.y), run + 0.6f}});
            s = next;
        }
    }
    return pieces;
}

}  // namespace tv
