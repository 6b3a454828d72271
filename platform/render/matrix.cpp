/*
 * Builds view and projection matrices and multiplies them. Vectors are columns on the right, so
 * projection * view applies the view first.
 */
#include "platform/render/matrix.h"

#include <cmath>

namespace platform {

Mat4 Mat4::view(Vec3 p, Quat q) {
    Quat inv = q.inverse();
    Vec3 ax = inv * Vec3::right(), ay = inv * Vec3::up(), az = inv * Vec3::forward();
    // Rotating the negated position puts a camera at p on the camera-space origin.
    Vec3 t = inv * -p;
    Mat4 r;
    r.m = {ax.x, ax.y, ax.z, 0, ay.x, ay.y, ay.z, 0, az.x, az.y, az.z, 0, t.x, t.y, t.z, 1};
    return r;
}

Mat4 Mat4::perspective(float fovY, float aspect, float n, float f) {
    float t = 1.0f / std::tan(fovY * kDeg2Rad * 0.5f);
    Mat4 r;
    r.m = {};
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    // After the divide by w, depth runs from -1 at n to 1 at f. With n = 1 and f = 3 the two terms
    // are 2 and -3: z = 1 gives -1 / 1, z = 3 gives 3 / 3.
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2.0f * f * n / (f - n);
    r.at(3, 2) = 1.0f;  // left-handed: depth grows along +z
    return r;
}

Mat4 Mat4::ortho(float w, float h) {
    Mat4 r;
    r.at(0, 0) = 2.0f / w;
    r.at(1, 1) = 2.0f / h;
    r.at(2, 2) = -1.0f;
    // The scale takes 0..w to 0..2; this shift brings it to -1..1.
    r.at(0, 3) = -1.0f;
    r.at(1, 3) = -1.0f;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
            at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
}

}  // namespace platform
