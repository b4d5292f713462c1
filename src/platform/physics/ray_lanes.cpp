#include "platform/physics/ray_lanes.hpp"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tv::physics_detail {

RaySlabs RaySlabs::of(const btVector3& from, const btVector3& to) {
    RaySlabs ray;
    ray.from = from;
    const btVector3 d = to - from;
    for (int i = 0; i < 3; ++i) {
        ray.inverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d[i];
        ray.low[i] = std::min(from[i], to[i]);
        ray.high[i] = std::max(from[i], to[i]);
    }
    return ray;
}

namespace {

bool finiteVector(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

}  // namespace

bool RayLanes::finite(const btDbvtVolume& box) {
    return finiteVector(box.Mins()) && finiteVector(box.Maxs());
}

bool RayLanes::set(int count, const btVector3* from, const btVector3* to) {
    count_ = 0;
    if (count < 1 || count > kLanes)
        return false;
    for (int lane = 0; lane < kLanes; ++lane) {
        // Lanes past the last ray repeat the first: numbers like any other, never asked for.
        const int ray = lane < count ? lane : 0;
        from_[lane] = from[ray];
        to_[lane] = to[ray];
    }
    if (!fill())
        return false;
    count_ = count;
    return true;
}

int RayLanes::laneOf(const btVector3& from, const btVector3& to) const {
    for (int lane = 0; lane < count_; ++lane)
        if (holds(lane, from, to))
            return lane;
    return -1;
}

#if defined(__SSE2__)
namespace {

/// x, y and z of four vectors, one lane each.
struct Axes {
    __m128 axis[3];
};

Axes axesOf(const btVector3* v) {
    __m128 x = _mm_loadu_ps(&v[0].x()), y = _mm_loadu_ps(&v[1].x()), z = _mm_loadu_ps(&v[2].x()),
           w = _mm_loadu_ps(&v[3].x());
    _MM_TRANSPOSE4_PS(x, y, z, w);
    return {{x, y, z}};
}

/// True when every lane is a finite number (a finite number times zero is zero; not so infinity
/// or NaN).
bool allFinite(__m128 x) {
    return _mm_movemask_ps(_mm_cmpeq_ps(_mm_mul_ps(x, _mm_setzero_ps()), _mm_setzero_ps())) == 0xf;
}

}  // namespace

bool RayLanes::fill() {
    // RaySlabs::of, four rays at a time.
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1), large = _mm_set1_ps(BT_LARGE_FLOAT);
    bool finiteRays = true;
    const Axes froms = axesOf(from_), tos = axesOf(to_);
    for (int axis = 0; axis < 3; ++axis) {
        const __m128 from = froms.axis[axis], to = tos.axis[axis];
        const __m128 d = _mm_sub_ps(to, from);
        const __m128 flat = _mm_cmpeq_ps(d, zero);
        const __m128 inverse = _mm_or_ps(_mm_and_ps(flat, large), _mm_andnot_ps(flat, _mm_div_ps(one, d)));
        // (A ray that runs a subnormal length along an axis has an infinite inverse there: NaN
        // could come of it, which min and max would treat otherwise than the ray's own test.)
        finiteRays = finiteRays && allFinite(from) && allFinite(to) && allFinite(inverse);
        _mm_store_ps(fromAxis_[axis], from);
        _mm_store_ps(inverseAxis_[axis], inverse);
        // std::min(from, to) takes `to` only when it is less, as min_ps(to, from) does.
        _mm_store_ps(lowAxis_[axis], _mm_min_ps(to, from));
        _mm_store_ps(highAxis_[axis], _mm_max_ps(to, from));
    }
    return finiteRays;
}

bool RayLanes::verdict(const btDbvtVolume& box, Verdict& v) const {
    // RaySlabs::crosses with the closest hit left out, four rays at a time: min and max are
    // exact, so the order they are taken in changes no verdict.
    const __m128 mins = _mm_loadu_ps(&box.Mins().x()), maxs = _mm_loadu_ps(&box.Maxs().x());
    const __m128 zero = _mm_setzero_ps();
    // (Only x, y and z count: the fourth entries hold whatever they hold.)
    const int finiteBounds = _mm_movemask_ps(
        _mm_and_ps(_mm_cmpeq_ps(_mm_mul_ps(mins, zero), zero), _mm_cmpeq_ps(_mm_mul_ps(maxs, zero), zero)));
    if ((finiteBounds & 7) != 7)
        return false;
    const __m128 los[3] = {_mm_shuffle_ps(mins, mins, 0x00), _mm_shuffle_ps(mins, mins, 0x55),
                           _mm_shuffle_ps(mins, mins, 0xaa)};
    const __m128 his[3] = {_mm_shuffle_ps(maxs, maxs, 0x00), _mm_shuffle_ps(maxs, maxs, 0x55),
                           _mm_shuffle_ps(maxs, maxs, 0xaa)};
    __m128 enter = zero, leave = _mm_set1_ps(BT_LARGE_FLOAT);
    __m128 apart = zero;
    for (int axis = 0; axis < 3; ++axis) {
        const __m128 lo = los[axis], hi = his[axis];
        const __m128 low = _mm_load_ps(lowAxis_[axis]), high = _mm_load_ps(highAxis_[axis]);
        apart = _mm_or_ps(apart, _mm_or_ps(_mm_cmpgt_ps(lo, high), _mm_cmplt_ps(hi, low)));
        const __m128 from = _mm_load_ps(fromAxis_[axis]), inverse = _mm_load_ps(inverseAxis_[axis]);
        const __m128 t0 = _mm_mul_ps(_mm_sub_ps(lo, from), inverse);
        const __m128 t1 = _mm_mul_ps(_mm_sub_ps(hi, from), inverse);
        enter = _mm_max_ps(enter, _mm_min_ps(t0, t1));
        leave = _mm_min_ps(leave, _mm_max_ps(t0, t1));
    }
    const __m128 crossed = _mm_andnot_ps(apart, _mm_cmple_ps(enter, leave));
    _mm_storeu_ps(v.enter, enter);
    v.crossed = static_cast<unsigned>(_mm_movemask_ps(crossed)) & ((1u << count_) - 1);
    return true;
}
#else
bool RayLanes::fill() {
    for (int lane = 0; lane < kLanes; ++lane) {
        const RaySlabs slabs = RaySlabs::of(from_[lane], to_[lane]);
        if (!finiteVector(from_[lane]) || !finiteVector(to_[lane]) || !finiteVector(slabs.inverse))
            return false;
        for (int axis = 0; axis < 3; ++axis) {
            fromAxis_[axis][lane] = slabs.from[axis];
            inverseAxis_[axis][lane] = slabs.inverse[axis];
            lowAxis_[axis][lane] = slabs.low[axis];
            highAxis_[axis][lane] = slabs.high[axis];
        }
    }
    return true;
}

bool RayLanes::verdict(const btDbvtVolume& box, Verdict& v) const {
    // Without four-wide arithmetic: ray after ray, the same sums.
    if (!finite(box))
        return false;
    v.crossed = 0;
    for (int lane = 0; lane < count_; ++lane) {
        RaySlabs ray;
        for (int axis = 0; axis < 3; ++axis) {
            ray.from[axis] = fromAxis_[axis][lane];
            ray.inverse[axis] = inverseAxis_[axis][lane];
            ray.low[axis] = lowAxis_[axis][lane];
            ray.high[axis] = highAxis_[axis][lane];
        }
        btScalar enter = 0;
        for (int i = 0; i < 3; ++i)
            enter = std::max(enter, std::min((box.Mins()[i] - ray.from[i]) * ray.inverse[i],
                                             (box.Maxs()[i] - ray.from[i]) * ray.inverse[i]));
        v.enter[lane] = enter;
        if (ray.crosses(box, BT_LARGE_FLOAT))
            v.crossed |= 1u << lane;
    }
    return true;
}
#endif

}  // namespace tv::physics_detail
