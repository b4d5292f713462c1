#pragma once
// Triangles of a large static mesh binned by a flat grid, for short rays such as wheel rays.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace tv::physics_detail {

/// The triangles of a mesh binned into square cells across its two widest axes. A short ray
/// (a wheel's, a few tenths of a metre) meets one or two cells of a handful of triangles, where
/// the walk of Bullet's triangle tree from its root costs many times that.
class TriangleGrid {
  public:
    /// A ray this close to a triangle's edge, as a share of the triangle's size, still hits it.
    static constexpr btScalar kEdgeSlack = 1e-4f;

    /// Bins the triangles `indices` (three a triangle) of `vertices` (x, y, z a vertex, the
    /// shape's own frame, metres).
    TriangleGrid(const std::vector<float>& vertices, const std::vector<int>& indices);

    /// A triangle's corners in the shape's frame and the cross product (p1 - p0) x (p2 - p0),
    /// kept side by side so that a ray's test reads one record instead of three indices and
    /// three vertices scattered over the mesh.
    struct Corners {
        btVector3 p0, p1, p2;
        /// The cross product; its fourth lane, unused by Bullet's vector arithmetic, holds the
        /// triangle's edge slack (see edgeSlack).
        btVector3 normal;
        /// edgeSlack(normal) worked out once for the triangle.
        btScalar slack() const { return normal.w(); }
    };

    /// How far outside a triangle with cross product `n` a point may lie, in the units of the
    /// edge tests (p - at) x (q - at) . n, and still hit it: a ray down the seam of two triangles
    /// must not slip through.
    static btScalar edgeSlack(const btVector3& n) { return -kEdgeSlack * n.length2(); }

    /// A ray whose box spans more cells than this is left to a walk of the mesh's tree.
    static constexpr int kMostWindowCells = 8;

    /// Calls `visit(triangle, corners)` (the first index of the triangle in the mesh's index
    /// list, and its corners) for every triangle binned in the cells the box low..high (shape
    /// frame) spans whose own box meets it across the grid, and returns true; returns false
    /// without calling it when the box spans more than `mostCells` cells, where a walk of the
    /// tree costs less. A triangle in several of the cells comes more than once.
    template <typename Visit>
    bool forEachNear(const btVector3& low, const btVector3& high, int mostCells, Visit&& visit) const {
        int u0, u1, v0, v1;
        if (!cellRange(low, high, u0, u1, v0, v1))
            return true;  // outside the mesh: nothing to meet
        if ((u1 - u0 + 1) * (v1 - v0 + 1) > mostCells)
            return false;
        for (int v = v0; v <= v1; ++v)
            for (int u = u0; u <= u1; ++u) {
                const auto cell = static_cast<std::size_t>(v * columns_ + u);
                for (uint32_t i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) {
                    // Most triangles of a cell lie beside a short ray: their boxes tell at once.
                    const Binned& entry = binned_[i];
                    if (meets(entry, low, high))
                        visit(static_cast<std::size_t>(entry.triangle) * 3, corners_[entry.triangle]);
                }
            }
        return true;
    }

    /// True when some triangle is binned in the cells the box low..high (shape frame) spans
    /// with its own box meeting it: when false, forEachNear finds nothing for any box inside.
    bool holdsAnyNear(const btVector3& low, const btVector3& high) const {
        int u0, u1, v0, v1;
        if (!cellRange(low, high, u0, u1, v0, v1))
            return false;
        for (int v = v0; v <= v1; ++v)
            for (int u = u0; u <= u1; ++u) {
                const auto cell = static_cast<std::size_t>(v * columns_ + u);
                // A cell whose triangles all lie beside the box tells so at once.
                if (!meets(cellBox_[cell], low, high))
                    continue;
                for (uint32_t i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i)
                    if (meets(binned_[i], low, high))
                        return true;
            }
        return false;
    }

    /// The side of a cell (metres).
    btScalar cellSize() const { return 1 / inverseCell_; }

    /// The grid's two axes (0 x, 1 y, 2 z of the shape's frame).
    int axisU() const { return axisU_; }
    int axisV() const { return axisV_; }

  private:
    /// A triangle's box across the grid's two axes (metres, with the binning slack), stored in
    /// each cell it is binned in so that the cell's walk reads straight through memory.
    struct Binned {
        float lowU, lowV, highU, highV;
        uint32_t triangle;
    };

    /// True when the box low..high (shape frame) meets one of the binned boxes `entry`.
    bool meets(const Binned& entry, const btVector3& low, const btVector3& high) const {
        return entry.lowU <= high[axisU_] && entry.highU >= low[axisU_] && entry.lowV <= high[axisV_] &&
               entry.highV >= low[axisV_];
    }

    /// The cells a box spans, clamped to the grid; false when the box misses the mesh's bounds.
    /// Inline: a wheel ray asks it of every mesh it passes over, a few times a car each step.
    bool cellRange(const btVector3& low, const btVector3& high, int& u0, int& u1, int& v0, int& v1) const {
        if (cellStart_.empty())
            return false;
        for (int axis = 0; axis < 3; ++axis)
            if (low[axis] > high_[axis] || high[axis] < low_[axis])
                return false;
        u0 = cellOf(low[axisU_], originU_, lastColumn_);
        u1 = cellOf(high[axisU_], originU_, lastColumn_);
        v0 = cellOf(low[axisV_], originV_, lastRow_);
        v1 = cellOf(high[axisV_], originV_, lastRow_);
        return true;
    }
    /// The cell (0 .. last) holding `at` along an axis whose grid starts at `origin`.
    int cellOf(btScalar at, btScalar origin, btScalar last) const {
        // Clamped first, so that truncation is the floor; a clamp made without branches rather
        // than std::floor, which costs more than the rest of a short ray's cell walk. (Below
        // zero, and not a number, give cell 0.)
        const btScalar cell = (at - origin) * inverseCell_;
        const btScalar above = cell > 0 ? cell : btScalar(0);
        return static_cast<int>(above < last ? above : last);
    }
    /// Twice the signed area of a triangle seen across the grid's axes.
    btScalar flatCross(const btVector3& a, const btVector3& b, const btVector3& c) const;
    /// True when the triangle a b c, seen across the grid's axes, passes over cell (u, v).
    bool overlapsCell(const btVector3& a, const btVector3& b, const btVector3& c, int u, int v) const;

    int axisU_ = 0, axisV_ = 2;  ///< the two widest axes of the mesh
    btVector3 low_{0, 0, 0}, high_{0, 0, 0};
    btScalar inverseCell_ = 1;  ///< cells a metre
    int columns_ = 1, rows_ = 1;
    /// The grid's start along its two axes and its last column and row, as cellOf reads them
    /// for every ray: kept apart from low_ and the counts so that a ray's walk converts nothing.
    btScalar originU_ = 0, originV_ = 0, lastColumn_ = 0, lastRow_ = 0;
    std::vector<uint32_t> cellStart_;  ///< cell c holds binned_[cellStart_[c] .. cellStart_[c + 1])
    std::vector<Binned> binned_;       ///< triangles with their boxes, cell by cell
    std::vector<Binned> cellBox_;      ///< by cell, the box of all its triangles' boxes
    std::vector<Corners> corners_;     ///< by triangle number
};

}  // namespace tv::physics_detail
