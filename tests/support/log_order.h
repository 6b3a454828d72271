// Checks that a log holds some lines in a given order, other lines allowed between them.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

inline ::testing::AssertionResult linesInOrder(const std::vector<std::string>& log, const std::vector<std::string>& expected) {
    std::size_t at = 0;
    for (const std::string& line : log)
        if (at < expected.size() && line == expected[at]) ++at;
    if (at == expected.size()) return ::testing::AssertionSuccess();
    std::string all;
    for (const auto& l : log) all += "\n  " + l;
    return ::testing::AssertionFailure() << "missing \"" << expected[at] << "\" (in order) in the log:" << all;
}

}  // namespace testing_support
