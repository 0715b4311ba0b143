/*
 * Checks how a page address query becomes options: each case parses one string and compares the
 * three values and the number of problems reported. A rejected value costs one problem and leaves
 * its option as it was, so the remaining parameters still count. A separate test pins the wording
 * of a problem.
 */
#include "web/PageOptions.h"
#include "support/CaseNames.h"

#include <gtest/gtest.h>

namespace {

using web::PageOptions;

struct Case {
    const char* query;
    bool autoplay;
    int levels;
    int physicsSteps;
    size_t problems;
};

class PageOptionsTest : public ::testing::TestWithParam<Case> {};

TEST_P(PageOptionsTest, ReadsItsParametersAndKeepsTheDefaultOfABadOne) {
    const Case& expected = GetParam();
    const PageOptions options = PageOptions::parse(expected.query);
    EXPECT_EQ(options.autoplay, expected.autoplay);
    EXPECT_EQ(options.levels, expected.levels);
    EXPECT_EQ(options.physicsSteps, expected.physicsSteps);
    EXPECT_EQ(options.problems.size(), expected.problems);
}

// Unknown names and empty pieces, as in "&&ref", are no problem. In "levels=4&levels=bad" the bad
// repeat keeps the 4 already read, not the default 1. The twenty-digit value is too large for 64
// bits and is counted as a problem like "2x".
INSTANTIATE_TEST_SUITE_P(Queries, PageOptionsTest,
                         ::testing::Values(Case{"", false, 1, 0, 0}, Case{"?", false, 1, 0, 0},
                                           Case{"?autoplay=1&levels=2", true, 2, 0, 0},
                                           Case{"autoplay=1", true, 1, 0, 0},
                                           Case{"?autoplay=0&levels=3", false, 3, 0, 0},
                                           Case{"?physics-steps=2000", false, 1, 2000, 0},
                                           Case{"?utm_source=chat&autoplay=1&&ref", true, 1, 0, 0},
                                           Case{"?autoplay=yes&levels=0&physics-steps=-5", false, 1, 0, 3},
                                           Case{"?levels=2x&levels=99999999999999999999", false, 1, 0, 2},
                                           Case{"?autoplay&levels=", false, 1, 0, 2},
                                           Case{"?levels=4&levels=bad", false, 4, 0, 1}),
                         [](const auto& info) {
                             // Test names must be unique within a suite; the index ensures that
                             // even when two queries reduce to the same text.
                             return "Query" + std::to_string(info.index) +
                                    testing_support::nameOf(info.param.query);
                         });

TEST(PageOptionsProblemTest, NamesTheParameterItsValueAndTheRangeItTakes) {
    const PageOptions options = PageOptions::parse("?levels=lots");
    ASSERT_EQ(options.problems.size(), 1u);
    EXPECT_EQ(options.problems[0],
              "page address: levels=lots is ignored; it takes a whole number from 1 to 10000");
}

} // namespace
