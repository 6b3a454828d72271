// 4x4 matrices for placing meshes and cameras: column-major, as the GPU takes them, in the
// game's left-handed frame (x right, y up, z forward into the screen).
#pragma once
#include <array>

#include "platform/core/math.h"

namespace platform {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Element at row r, column c.
    float& at(int r, int c) { return m[c * 4 + r]; }
    float at(int r, int c) const { return m[c * 4 + r]; }

    // World to camera space for a camera at `position` facing along rotation * forward.
    static Mat4 view(Vec3 position, Quat rotation);
    // Camera space to clip space; the vertical field of view is in degrees.
    static Mat4 perspective(float fovYDegrees, float aspect, float nearClip, float farClip);
    // Pixel-space orthographic projection with the origin at the lower-left.
    static Mat4 ortho(float width, float height);

    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
    // The point placed by the matrix (w taken as 1), summed as the product with a Vec4 is.
    Vec3 transformPoint(Vec3 p) const {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3), at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }
};


}  // namespace platform
