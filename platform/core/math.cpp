/*
 * Converts rotations between quaternions, Euler angles and look directions, and blends or compares
 * them. Slerp goes through SlerpSpan: between() does the costly work once and at() reads the blend
 * at any fraction.
 */
#include "platform/core/math.h"

namespace platform {

namespace {
// fmod keeps the sign of its input, so negatives are lifted by a turn: -450 becomes -90, then 270.
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    return d < 0 ? d + 360.0f : d;
}
}  // namespace

Vec3 Quat::eulerAngles() const {
    // Inverse of yaw * pitch * roll with the rotation matrix read column-wise.
    Quat q = normalized();
    float sinPitch = 2.0f * (q.w * q.x - q.y * q.z);
    // Rounding can push the sine just past 1, where asin would return NaN.
    sinPitch = std::clamp(sinPitch, -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw, roll;
    if (std::fabs(sinPitch) < 0.9999f) {
        yaw = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        roll = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    } else {  // looking straight up or down: fold roll into yaw
        yaw = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        roll = 0;
    }
    return {wrapDegrees(pitch * kRad2Deg), wrapDegrees(yaw * kRad2Deg), wrapDegrees(roll * kRad2Deg)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    // A zero direction has no heading, so it gives the identity.
    if (f.sqrLength() == 0) return {};
    Vec3 r = cross(up, f);
    // When `up` is parallel to the direction their cross product vanishes, so world forward stands
    // in for it, and world right is used if that is parallel too. Looking straight up thus gives
    // right = -x.
    if (r.sqrLength() < 1e-12f) r = cross(Vec3::forward(), f).sqrLength() > 1e-12f ? cross(Vec3::forward(), f) : Vec3::right();
    r = r.normalized();
    Vec3 u = cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch solves first for a component that is large enough to divide by, which keeps s
    // well away from zero. The identity has trace 3, so s = 4 and w = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quat Quat::slerp(Quat a, Quat b, float t) { return SlerpSpan::between(a, b).at(t); }

SlerpSpan SlerpSpan::between(Quat a, Quat b) {
    SlerpSpan span;
    span.from = a, span.to = b;
    span.made = true;
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one takes the shorter way round.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    span.farEnd = b;
    // Near-equal keys have a sine close to zero, which at() would divide by.
    span.straight = d > 0.9995f;
    if (!span.straight) span.angle = std::acos(d), span.sine = std::sin(span.angle);
    return span;
}

Quat SlerpSpan::at(float t) const {
    t = clamp01(t);
    const Quat &a = from, &b = farEnd;
    if (straight) return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}.normalized();
    float wa = std::sin((1 - t) * angle) / sine, wb = std::sin(t * angle) / sine;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quat::angle(Quat a, Quat b) {
    // The absolute value treats q and -q as equal, and min() guards acos against rounding above 1.
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

}  // namespace platform
