#include "platform/physics/triangle_grid.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tv::physics_detail {
namespace {

// No cell smaller than this (metres), however dense the mesh.
constexpr btScalar kSmallestCell = 0.25f;
// No grid larger than this many cells, nor than this many a triangle (a sparse mesh over a wide
// area, such as a winding strip of road, gets larger cells rather than many empty ones).
constexpr btScalar kMostCells = 1 << 16;
constexpr btScalar kMostCellsPerTriangle = 16;
// A triangle is binned as if this much larger (metres), so that a ray grazing its edge, which
// still counts as a hit, finds it in whichever cell the ray falls.
constexpr btScalar kBinSlack = 1e-3f;

btVector3 vertexAt(const std::vector<float>& v, int i) {
    const auto at = static_cast<std::size_t>(i) * 3;
    return {v[at], v[at + 1], v[at + 2]};
}

}  // namespace

TriangleGrid::TriangleGrid(const std::vector<float>& vertices, const std::vector<int>& indices) {
    const std::size_t triangles = indices.size() / 3;
    if (triangles == 0 || vertices.empty())
        return;
    low_ = high_ = vertexAt(vertices, indices[0]);
    for (const int i : indices) {
        low_.setMin(vertexAt(vertices, i));
        high_.setMax(vertexAt(vertices, i));
    }
    const btVector3 slack(kBinSlack, kBinSlack, kBinSlack);
    low_ -= slack;
    high_ += slack;
    // The grid lies across the two widest axes; the third (the height of a road) is not binned.
    const btVector3 extent = high_ - low_;
    const int narrowest = extent.minAxis();
    axisU_ = narrowest == 0 ? 1 : 0;
    axisV_ = narrowest == 2 ? 1 : 2;
    // Cells about the size of a triangle seen from above: one a ray falls in holds a few.
    btScalar flatArea = 0;
    for (std::size_t t = 0; t < triangles; ++t)
        flatArea +=
            std::fabs(flatCross(vertexAt(vertices, indices[t * 3]), vertexAt(vertices, indices[t * 3 + 1]),
                                vertexAt(vertices, indices[t * 3 + 2]))) /
            2;
    const btScalar area = std::max(extent[axisU_], kSmallestCell) * std::max(extent[axisV_], kSmallestCell);
    const btScalar mostCells = std::min(kMostCellsPerTriangle * static_cast<btScalar>(triangles), kMostCells);
    const btScalar cell = std::max(
        {std::sqrt(flatArea / static_cast<btScalar>(triangles)), std::sqrt(area / mostCells), kSmallestCell});
    inverseCell_ = 1 / cell;
    columns_ = std::max(1, static_cast<int>(std::ceil(extent[axisU_] * inverseCell_)));
    rows_ = std::max(1, static_cast<int>(std::ceil(extent[axisV_] * inverseCell_)));
    originU_ = low_[axisU_];
    originV_ = low_[axisV_];
    lastColumn_ = static_cast<btScalar>(columns_ - 1);
    lastRow_ = static_cast<btScalar>(rows_ - 1);

    // Each triangle goes into every cell its box spans: counted first, then placed.
    const auto cellCount = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    cellStart_.assign(cellCount + 1, 0);
    std::vector<Binned> boxes(triangles);
    corners_.resize(triangles);
    auto forEachCell = [&](std::size_t t, auto&& use) {
        btVector3 lo = vertexAt(vertices, indices[t * 3]), hi = lo;
        for (int k = 1; k < 3; ++k) {
            lo.setMin(vertexAt(vertices, indices[t * 3 + k]));
            hi.setMax(vertexAt(vertices, indices[t * 3 + k]));
        }
        lo -= slack;
        hi += slack;
        boxes[t] = {lo[axisU_], lo[axisV_], hi[axisU_], hi[axisV_], static_cast<uint32_t>(t)};
        int u0 = 0, u1 = -1, v0 = 0, v1 = -1;  // none, should the box miss the mesh's own bounds
        cellRange(lo, hi, u0, u1, v0, v1);
        const btVector3 a = vertexAt(vertices, indices[t * 3]), b = vertexAt(vertices, indices[t * 3 + 1]),
                        c = vertexAt(vertices, indices[t * 3 + 2]);
        for (int v = v0; v <= v1; ++v)
            for (int u = u0; u <= u1; ++u)
                if (overlapsCell(a, b, c, u, v))
                    use(static_cast<std::size_t>(v * columns_ + u));
    };
    for (std::size_t t = 0; t < triangles; ++t)
        forEachCell(t, [&](std::size_t c) { ++cellStart_[c + 1]; });
    for (std::size_t c = 0; c < cellCount; ++c)
        cellStart_[c + 1] += cellStart_[c];
    binned_.resize(cellStart_[cellCount]);
    std::vector<uint32_t> filled(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t t = 0; t < triangles; ++t)
        forEachCell(t, [&](std::size_t c) { binned_[filled[c]++] = boxes[t]; });
    // An empty cell's box is turned inside out: it meets nothing.
    const float inf = std::numeric_limits<float>::infinity();
    cellBox_.assign(cellCount, Binned{inf, inf, -inf, -inf, 0});
    for (std::size_t c = 0; c < cellCount; ++c)
        for (uint32_t i = cellStart_[c]; i < cellStart_[c + 1]; ++i) {
            Binned& box = cellBox_[c];
            box.lowU = std::min(box.lowU, binned_[i].lowU);
            box.lowV = std::min(box.lowV, binned_[i].lowV);
            box.highU = std::max(box.highU, binned_[i].highU);
            box.highV = std::max(box.highV, binned_[i].highV);
        }
    for (std::size_t t = 0; t < triangles; ++t) {
        Corners& c = corners_[t];
        c.p0 = vertexAt(vertices, indices[t * 3]);
        c.p1 = vertexAt(vertices, indices[t * 3 + 1]);
        c.p2 = vertexAt(vertices, indices[t * 3 + 2]);
        c.normal = (c.p1 - c.p0).cross(c.p2 - c.p0);
        c.normal.setW(edgeSlack(c.normal));
    }
}

btScalar TriangleGrid::flatCross(const btVector3& a, const btVector3& b, const btVector3& c) const {
    return (b[axisU_] - a[axisU_]) * (c[axisV_] - a[axisV_]) -
           (b[axisV_] - a[axisV_]) * (c[axisU_] - a[axisU_]);
}

bool TriangleGrid::overlapsCell(const btVector3& a, const btVector3& b, const btVector3& c, int u,
                                int v) const {
    // A long thin triangle lying across the grid's axes has a box far larger than itself: only the
    // cells it passes over get it. Seen edge-on from above (a wall) it keeps its box.
    const btScalar turn = flatCross(a, b, c);
    if (std::fabs(turn) < 1e-6f)
        return true;
    const btScalar cell = 1 / inverseCell_;
    const btScalar u0 = low_[axisU_] + static_cast<btScalar>(u) * cell - kBinSlack,
                   u1 = u0 + cell + 2 * kBinSlack;
    const btScalar v0 = low_[axisV_] + static_cast<btScalar>(v) * cell - kBinSlack,
                   v1 = v0 + cell + 2 * kBinSlack;
    const btVector3* corner[3] = {&a, &b, &c};
    for (int e = 0; e < 3; ++e) {
        const btVector3& p = *corner[e];
        const btVector3& q = *corner[(e + 1) % 3];
        // The edge's normal across the grid, pointing into the triangle.
        const btScalar nu = -(q[axisV_] - p[axisV_]) * (turn > 0 ? 1 : -1);
        const btScalar nv = (q[axisU_] - p[axisU_]) * (turn > 0 ? 1 : -1);
        const btScalar reach = nu * ((nu > 0 ? u1 : u0) - p[axisU_]) + nv * ((nv > 0 ? v1 : v0) - p[axisV_]);
        if (reach < 0)
            return false;  // the whole cell lies outside this edge
    }
    return true;
}

}  // namespace tv::physics_detail
