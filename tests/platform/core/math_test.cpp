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
