/*
 * Checks that a Result holds either a value or the error text of a failure.
 */
#include "platform/core/result.h"
#include <gtest/gtest.h>

TEST(Result, CarriesValueOrError) {
    platform::Result<int> good(3);
    platform::Result<int> bad(platform::fail("no"));
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(*good, 3);
    EXPECT_FALSE(bad.ok());
    EXPECT_EQ(bad.error(), "no");
}
