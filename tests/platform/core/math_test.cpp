#include <gtest/gtest.h>

#include "platform/core/math.h"

using namespace platform;

namespace {
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, EulerRotatesInTheGameFrame) {
    expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right());
    expectNear(Quat::euler(-90, 0, 0) * Vec3::forward(), Vec3::up());  // negative pitch looks up
    expectNear(Quat::euler(0, 0, 90) * Vec3::right(), Vec3::up());
    expectNear(Quat::euler(30, 200, 10).eulerAngles(), Vec3(30, 200, 10), 1e-2f);
}

TEST(Math, LookRotationPointsForwardAtTheTarget) {
    Vec3 dir = Vec3(3, -2, 5).normalized();
    expectNear(Quat::lookRotation(dir) * Vec3::forward(), dir);
    expectNear(Quat::lookRotation(Vec3::up()) * Vec3::forward(), Vec3::up());
}

// A blend turns at a steady rate along the shorter way, ends on its keys and stays a unit
// rotation, from nearly equal keys to opposite ones.
TEST(Math, SlerpTurnsSteadilyTheShortWay) {
    struct Case {
        float fromYaw, toYaw, t, yaw;
    };
    const Case cases[] = {
        {0, 90, 0, 0},      {0, 90, 1, 90},    {0, 90, 0.25f, 22.5f}, {0, 90, 0.5f, 45},
        {0, 170, 0.5f, 85}, {350, 10, 0.5f, 0}, {0, 0.5f, 0.5f, 0.25f}, {10, 10, 0.3f, 10},
    };
    for (const Case& c : cases) {
        Quat q = Quat::slerp(Quat::euler(0, c.fromYaw, 0), Quat::euler(0, c.toYaw, 0), c.t);
        expectNear(q * Vec3::forward(), Quat::euler(0, c.yaw, 0) * Vec3::forward());
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f) << c.fromYaw << " to " << c.toYaw;
    }
    // The way round is the short one even when the keys' signs disagree.
    Quat a = Quat::euler(0, 20, 0), b = Quat::euler(0, 60, 0);
    Quat flipped{-b.x, -b.y, -b.z, -b.w};
    expectNear(Quat::slerp(a, flipped, 0.5f) * Vec3::forward(), Quat::euler(0, 40, 0) * Vec3::forward());
}
