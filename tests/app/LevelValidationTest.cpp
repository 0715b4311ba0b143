/*
 * Runs the content check over a whole content directory and compares the list of problems it
 * returns. The shipped directory must give an empty list, and a copy with two overwritten levels
 * must give one line for each of them.
 */
#include "app/LevelValidation.h"

#include "engine/services/DeploymentSettings.h"
#include "support/GameWorld.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(LevelValidationTest, TheShippedLevelsCanAllBePlayed) {
    EXPECT_THAT(
        app::LevelValidation::problems(KNOCKABOUT_CONTENT_DIR, testing_support::GameWorld::quickServices()),
        testing::IsEmpty());
}

// Played, a level without characters is won at once; the content check refuses it, and goes on to
// the levels after it.
TEST(LevelValidationTest, ALevelWithoutCharactersIsRefusedAndTheRestAreChecked) {
    // The levels are overwritten in a temporary copy, so the shipped files stay as they are for
    // the other test.
    testing_support::TempDir content;
    std::filesystem::copy(KNOCKABOUT_CONTENT_DIR, content.path(), std::filesystem::copy_options::recursive);
    // Two levels are emptied because one could not show that checking continues after a refusal.
    std::ofstream(content / "levels" / "level1.json", std::ios::trunc)
        << R"({"kind": "template", "objects": [{"name": "Empty", "components": [{"type": "LevelData"}]}]})";
    std::ofstream(content / "levels" / "level2.json", std::ios::trunc)
        << R"({"kind": "template", "objects": [{"name": "Also Empty", "components": [{"type": "LevelData"}]}]})";
    EXPECT_THAT(
        app::LevelValidation::problems(content.path(), testing_support::GameWorld::quickServices()),
        testing::ElementsAre(
            "levels/level1.json: Empty: LevelData: Ragdolls: lists no character, so the level would be won "
            "before a shot",
            "levels/level2.json: Also Empty: LevelData: Ragdolls: lists no character, so the level would be "
            "won before a shot"));
}

} // namespace
