/*
 * Runs the content check over a directory of good and broken data files and compares its whole
 * report with the expected lines, then points it at a directory that does not exist.
 */
#include "engine/data/ContentValidator.h"

#include "engine/data/DataTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine::data_test {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

// Found from the project directory, not __FILE__, which a compiler cache may make relative.
const std::filesystem::path fixtures =
    std::filesystem::path(KNOCKABOUT_CONTENT_DIR).parent_path() / "tests/engine/data/fixtures";

TEST(ContentValidatorTest, ReportsEveryBrokenFileAndNothingAboutTheGoodOnes) {
    // Must come before the check: with TestGadget unregistered, its bad count would be reported as
    // an unknown type instead.
    registerDataTestTypes();
    std::vector<std::string> messages = ContentValidator(fixtures / "content").validate();
    // ElementsAre fixes number and order, so an extra line about a good file fails the test just
    // as a missing one does.
    EXPECT_THAT(messages,
                ElementsAre("broken/build-missing.json: scenes: no data file \"scenes/nowhere\"",
                            "broken/build-template.json: scenes: \"props/crate\" is a template, not a scene",
                            "broken/fields.json: Board: unknown component type \"Blackboard\"",
                            "broken/fields.json: Board: TestGadget: count: expected a whole number in range",
                            "broken/kind.json: expected kind \"scene\" or \"template\", not \"level\"",
                            "broken/loop.json: Loop/Again: template \"broken/loop\" is used inside itself: "
                            "broken/loop -> broken/loop",
                            StartsWith("broken/syntax.json: not valid JSON: parse error at line 2"),
                            "broken/uses-broken.json: Outer: template \"broken/loop\" could not be read"));
}

TEST(ContentValidatorTest, MissingDirectoryIsAProblem) {
    // A missing root gives one message naming it, not an empty list that would read as success.
    EXPECT_THAT(ContentValidator(fixtures / "nowhere").validate(),
                ElementsAre(testing::HasSubstr("nowhere")));
}

} // namespace
} // namespace engine::data_test
