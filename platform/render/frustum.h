// A camera's view as six planes, for leaving out what lies wholly outside it: the renderer's
// meshes and the chunks of a large mesh alike.
#pragma once
#include "platform/core/math.h"
#include "platform/render/matrix.h"

namespace platform {

class Frustum {
public:
    // The planes of clip = viewProj * world: a point is inside when -w <= x, y, z <= w.
    explicit Frustum(const Mat4& viewProj);
    // Whether a sphere lies wholly on the outer side of one of the planes (each plane's sum made
    // in the same order as one at a time would).
    bool outside(Vec3 centre, float radius) const {
        for (int g = 0; g < 2; ++g) {
            Lanes side = x_[g] * centre.x + y_[g] * centre.y + z_[g] * centre.z + w_[g];
            auto out = side < -radius;
            if (out[0] | out[1] | out[2] | out[3]) return true;
        }
        return false;
    }

private:
    // The six planes (normal inward, xyz; offset w) as two groups of four lanes (the second group
    // repeats its last plane), so a sphere is tested against four planes in one go.
    Lanes x_[2], y_[2], z_[2], w_[2];
};

}  // namespace platform
