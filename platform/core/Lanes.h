#pragma once
// Four poses at once in SSE2 lanes (x86-64's baseline), for the batched queries that run for every robot
// in every frame. Each helper performs exactly the float operations of its glm counterpart, in the same
// order and with no fused multiply-add, so a lane holds the very bits the scalar code gives; where glm
// branches, every side is computed and the lane's own one selected. Without SSE2 (the browser build)
// BOTYARD_LANES is 0 and callers keep their scalar loops.
#if defined(__SSE2__)
#define BOTYARD_LANES 1
#include <emmintrin.h>

#include <cfloat>
#include <cstddef>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace botyard::lanes {

struct F4 {
  __m128 v;
  F4() = default;
  F4(__m128 value) : v(value) {}
  explicit F4(float s) : v(_mm_set1_ps(s)) {}
  static F4 Of(float a, float b, float c, float d) { return _mm_setr_ps(a, b, c, d); }
};
inline F4 operator+(F4 a, F4 b) { return _mm_add_ps(a.v, b.v); }
inline F4 operator-(F4 a, F4 b) { return _mm_sub_ps(a.v, b.v); }
inline F4 operator*(F4 a, F4 b) { return _mm_mul_ps(a.v, b.v); }
inline F4 operator/(F4 a, F4 b) { return _mm_div_ps(a.v, b.v); }
inline F4 Sqrt(F4 a) { return _mm_sqrt_ps(a.v); }
// Comparisons give all-ones lanes where they hold and are false for NaN, as the scalar ones are.
inline F4 Greater(F4 a, F4 b) { return _mm_cmpgt_ps(a.v, b.v); }
inline F4 LessEqual(F4 a, F4 b) { return _mm_cmple_ps(a.v, b.v); }
// !(a <= b): true for NaN.
inline F4 NotLessEqual(F4 a, F4 b) { return _mm_cmpnle_ps(a.v, b.v); }
inline F4 And(F4 a, F4 b) { return _mm_and_ps(a.v, b.v); }
// `yes` where the mask is set, `no` elsewhere.
inline F4 Select(F4 mask, F4 yes, F4 no) { return _mm_or_ps(_mm_and_ps(mask.v, yes.v), _mm_andnot_ps(mask.v, no.v)); }

struct V3 {
  F4 x, y, z;
  static V3 Splat(const glm::vec3& v) { return {F4(v.x), F4(v.y), F4(v.z)}; }
  static V3 Load(const glm::vec3* p) {
    return {F4::Of(p[0].x, p[1].x, p[2].x, p[3].x), F4::Of(p[0].y, p[1].y, p[2].y, p[3].y),
            F4::Of(p[0].z, p[1].z, p[2].z, p[3].z)};
  }
  // p[index[0]], ... p[index[3]].
  static V3 Gather(const glm::vec3* p, const std::size_t* index) {
    const glm::vec3 &a = p[index[0]], &b = p[index[1]], &c = p[index[2]], &d = p[index[3]];
    return {F4::Of(a.x, b.x, c.x, d.x), F4::Of(a.y, b.y, c.y, d.y), F4::Of(a.z, b.z, c.z, d.z)};
  }
  void Store(glm::vec3* p) const {
    alignas(16) float a[3][4];
    _mm_store_ps(a[0], x.v);
    _mm_store_ps(a[1], y.v);
    _mm_store_ps(a[2], z.v);
    for (int i = 0; i < 4; ++i) p[i] = glm::vec3(a[0][i], a[1][i], a[2][i]);
  }
};

struct Q4 {
  F4 x, y, z, w;
  static Q4 Load(const glm::quat* q) {
    static_assert(sizeof(glm::quat) == 4 * sizeof(float));
    __m128 r0 = _mm_loadu_ps(&q[0].x), r1 = _mm_loadu_ps(&q[1].x), r2 = _mm_loadu_ps(&q[2].x),
           r3 = _mm_loadu_ps(&q[3].x);
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    return {r0, r1, r2, r3};
  }
  void Store(glm::quat* q) const {
    __m128 r0 = x.v, r1 = y.v, r2 = z.v, r3 = w.v;
    _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
    _mm_storeu_ps(&q[0].x, r0);
    _mm_storeu_ps(&q[1].x, r1);
    _mm_storeu_ps(&q[2].x, r2);
    _mm_storeu_ps(&q[3].x, r3);
  }
};

inline V3 Select(F4 mask, const V3& yes, const V3& no) {
  return {Select(mask, yes.x, no.x), Select(mask, yes.y, no.y), Select(mask, yes.z, no.z)};
}

// glm::cross.
inline V3 Cross(const V3& a, const V3& b) {
  return {a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - b.x * a.y};
}

// glm::dot: the products summed left to right.
inline F4 Dot(const V3& a, const V3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// glm::mix(a, b, t) with a scalar t per lane.
inline V3 Mix(const V3& a, const V3& b, F4 t) {
  const F4 s = F4(1.0f) - t;
  return {a.x * s + b.x * t, a.y * s + b.y * t, a.z * s + b.z * t};
}

// v / sqrt(dot(v, v)), or `fallback` where that length squared is not above `minLengthSquared` or not finite.
inline V3 SafeNormalize(const V3& v, const V3& fallback, float minLengthSquared) {
  const F4 lengthSquared = Dot(v, v);
  const F4 ok = And(Greater(lengthSquared, F4(minLengthSquared)), LessEqual(lengthSquared, F4(FLT_MAX)));
  const F4 length = Sqrt(lengthSquared);
  return Select(ok, V3{v.x / length, v.y / length, v.z / length}, fallback);
}

// glm::quat_cast of the rotation matrix with columns (right, up, forward).
inline Q4 QuatCast(const V3& c0, const V3& c1, const V3& c2) {
  const F4 fourX = c0.x - c1.y - c2.z;
  const F4 fourY = c1.y - c0.x - c2.z;
  const F4 fourZ = c2.z - c0.x - c1.y;
  const F4 fourW = c0.x + c1.y + c2.z;
  // glm takes the first of the largest, in the order w, x, y, z.
  F4 biggest = fourW;
  const F4 isX = Greater(fourX, biggest);
  biggest = Select(isX, fourX, biggest);
  const F4 isY = Greater(fourY, biggest);
  biggest = Select(isY, fourY, biggest);
  const F4 isZ = Greater(fourZ, biggest);
  biggest = Select(isZ, fourZ, biggest);
  const F4 value = Sqrt(biggest + F4(1.0f)) * F4(0.5f);
  const F4 mult = F4(0.25f) / value;
  const F4 a = (c1.z - c2.y) * mult, b = (c2.x - c0.z) * mult, c = (c0.y - c1.x) * mult;
  const F4 d = (c0.y + c1.x) * mult, e = (c2.x + c0.z) * mult, g = (c1.z + c2.y) * mult;
  // The last test that held names the largest; one selects after another, as glm's later ifs win.
  Q4 q{a, b, c, value};
  q = {Select(isX, value, q.x), Select(isX, d, q.y), Select(isX, e, q.z), Select(isX, a, q.w)};
  q = {Select(isY, d, q.x), Select(isY, value, q.y), Select(isY, g, q.z), Select(isY, b, q.w)};
  q = {Select(isZ, e, q.x), Select(isZ, g, q.y), Select(isZ, value, q.z), Select(isZ, c, q.w)};
  return q;
}

// glm::normalize of a quaternion: the identity where the length is at most 0 (a NaN length is divided by).
inline Q4 Normalize(const Q4& q) {
  const F4 length = Sqrt((q.w * q.w + q.x * q.x) + (q.y * q.y + q.z * q.z));
  const F4 ok = NotLessEqual(length, F4(0.0f));
  const F4 inverse = F4(1.0f) / length;
  return {Select(ok, q.x * inverse, F4(0.0f)), Select(ok, q.y * inverse, F4(0.0f)),
          Select(ok, q.z * inverse, F4(0.0f)), Select(ok, q.w * inverse, F4(1.0f))};
}

// p * q, glm's product, with one p for all lanes.
inline Q4 Multiply(const glm::quat& p, const Q4& q) {
  const F4 pw(p.w), px(p.x), py(p.y), pz(p.z);
  return {pw * q.x + px * q.w + py * q.z - pz * q.y, pw * q.y + py * q.w + pz * q.x - px * q.z,
          pw * q.z + pz * q.w + px * q.y - py * q.x, pw * q.w - px * q.x - py * q.y - pz * q.z};
}

// glm::vec3(m * glm::vec4(p, 1.0f)).
inline V3 TransformPoint(const glm::mat4& m, const V3& p) {
  auto row = [&](int r) { return (F4(m[0][r]) * p.x + F4(m[1][r]) * p.y) + (F4(m[2][r]) * p.z + F4(m[3][r]) * F4(1.0f)); };
  return {row(0), row(1), row(2)};
}

}  // namespace botyard::lanes
#else
#define BOTYARD_LANES 0
#endif
