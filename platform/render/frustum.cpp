/*
 * Derives six inward planes from the rows of a matrix, normalizes them and packs them into the
 * lanes that the sphere test reads.
 */
#include "platform/render/frustum.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

Frustum::Frustum(const Mat4& viewProj) {
    auto row = [&](int r) { return Vec4{viewProj.at(r, 0), viewProj.at(r, 1), viewProj.at(r, 2), viewProj.at(r, 3)}; };
    Vec4 w = row(3);
    std::array<Vec4, 6> planes;
    for (int axis = 0; axis < 3; ++axis) {
        Vec4 a = row(axis);
        // -w <= x means row 3 + row 0 gives at least 0; x <= w takes the difference.
        planes[axis * 2] = {w.x + a.x, w.y + a.y, w.z + a.z, w.w + a.w};
        planes[axis * 2 + 1] = {w.x - a.x, w.y - a.y, w.z - a.z, w.w - a.w};
    }
    for (Vec4& p : planes) {
        // Unit normals make each plane's sum a true distance, comparable with a radius.
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (len > 0) p = {p.x / len, p.y / len, p.z / len, p.w / len};
    }
    for (int lane = 0; lane < 8; ++lane) {
        // Lanes 6 and 7 reuse plane 5, as unset lanes could reject visible spheres.
        const Vec4& p = planes[std::min(lane, 5)];
        x_[lane / 4][lane % 4] = p.x, y_[lane / 4][lane % 4] = p.y;
        z_[lane / 4][lane % 4] = p.z, w_[lane / 4][lane % 4] = p.w;
    }
}

}  // namespace platform
