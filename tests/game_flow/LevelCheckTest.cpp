/*
 * Starts the game scene with a single generated level and checks which faults the log reports for
 * it. A case fills in LevelParts, levelFile turns them into JSON, and faultsOfLevel writes that
 * over levels/check.json, builds a world on the copied content and returns the logged fault texts.
 * The good levels must give no fault, while each broken one must give its expected line and leave
 * the UIManager without a level. The world outlives faultsOfLevel, so a test can inspect the scene
 * after reading the faults.
 */
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "game_core/GlobalThread.h"
#include "game_flow/UIManager.h"
#include "support/GameWorld.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using testing_support::GameWorld;

const std::string hero = R"({"object": "Check/Hero"})";
// Serves both as the key of an override and as part of the expected messages, so the two stay in
// step if the skeleton's path changes.
const std::string headPath = "mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1/mixamorig:Head";

// One character standing where the game scene's camera looks, as the shipped first level has it;
// each case changes one part.
struct LevelParts {
    std::string ragdolls = "[" + hero + "]";
    std::string position = "[0, -0.9, 0]";
    std::string overrides = "{}";
    // Goes straight after the Hero child, so text placed here must begin with a comma.
    std::string extra;
};

// The parts are pasted in as raw JSON without escaping or checking, so each must be well formed
// where it lands.
std::string levelFile(const LevelParts& parts) {
    return R"({"kind": "template", "objects": [{"name": "Check",
        "components": [{"type": "LevelData", "fields": {"Ragdolls": )" +
           parts.ragdolls + R"(}}],
        "children": [{"template": "characters/humanoid", "name": "Hero",
                      "pose": {"position": )" +
           parts.position + R"(, "rotation": [0, 180, 0]}, "overrides": )" + parts.overrides + "}" +
           parts.extra + "]}]}";
}

// A copy of the shipped content, made once, with a level file of each case's own.
class LevelCheckTest : public testing::Test {
protected:
    // The parameterised suite inherits this pair of functions, so it makes and deletes a copy of
    // its own. Cases within a suite share the copy and may only replace check.json.
    static void SetUpTestSuite() {
        content = new testing_support::TempDir;
        std::filesystem::copy(KNOCKABOUT_CONTENT_DIR, content->path(),
                              std::filesystem::copy_options::recursive);
    }
    static void TearDownTestSuite() {
        delete content;
        content = nullptr;
    }

    // The fault lines logged while the game scene starts with the level as its only one.
    std::vector<std::string> faultsOfLevel(const LevelParts& parts) {
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // on disk before the world below reads it.
        std::ofstream(*content / "levels" / "check.json", std::ios::trunc) << levelFile(parts);
        // Capturing begins before the world is built, so faults logged while content loads are
        // returned too.
        engine::LogCapture log;
        game = std::make_unique<GameWorld>(GameWorld::quickServices(), content->path());
        game->startGameSceneWithLevel("levels/check");
        std::vector<std::string> faults;
        for (const engine::LogLine& line : log.lines())
            if (line.level == engine::LogLevel::Fault)
                faults.push_back(line.text);
        return faults;
    }

    static testing_support::TempDir* content;
    std::unique_ptr<GameWorld> game;
};

testing_support::TempDir* LevelCheckTest::content = nullptr;

TEST_F(LevelCheckTest, AGoodLevelIsBuiltWithoutAWord) {
    EXPECT_THAT(faultsOfLevel({}), testing::IsEmpty());
    EXPECT_TRUE(game->uiManager()._templevel);
}

struct BrokenCase {
    const char* label;
    LevelParts parts;
    // The start of the message after the file name. It is matched as a prefix, so a row can stop
    // before wording or numbers it does not want to fix.
    std::string line;
};

class BrokenLevelCheckTest : public LevelCheckTest, public testing::WithParamInterface<BrokenCase> {};

// The level cannot be played, so it is taken down with its reason, naming file, object, component
// and field; the one level of this scene leaves nothing to fall back on.
TEST_P(BrokenLevelCheckTest, IsNotPlayedAndNamesWhereItsFaultLies) {
    std::vector<std::string> faults = faultsOfLevel(GetParam().parts);
    // Contains allows for other faults beside this one, since the scene also reports that no level
    // is left to play.
    EXPECT_THAT(faults, testing::Contains(testing::StartsWith("levels/check.json: " + GetParam().line)));
    EXPECT_THAT(faults, testing::Contains(testing::HasSubstr("none of the 1 levels")));
    EXPECT_FALSE(game->uiManager()._templevel);
}

// The first entry is written before the loop, so repeated(3) gives three entries, and a count
// below 1 still gives one.
std::string repeated(int times) {
    std::string list = "[" + hero;
    for (int i = 1; i < times; ++i)
        list += ", " + hero;
    return list + "]";
}

// Takes a JSON object of component overrides and files it under the head's path, in the form the
// overrides part expects.
std::string onHead(const std::string& components) {
    return R"({")" + headPath + R"(": {"components": )" + components + "}}";
}

// Most rows change one part and keep the defaults for the rest, so the fault can only come from
// that part. An empty override key addresses the character's own root, which is why those messages
// name Check/Hero with no bone path. The position 3.4e38 is just below the largest float, so it is
// still a finite number. The labels become test names and may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenLevelCheckTest,
    testing::Values(
        BrokenCase{"NullEntry",
                   {.ragdolls = "[" + hero + ", null]"},
                   "Check: LevelData: Ragdolls[1]: names no character"},
        BrokenCase{
            "ListedTenThousandTimes",
            {.ragdolls = repeated(10000)},
            "Check: LevelData: Ragdolls[1]: repeats Ragdolls[0], Check/Hero; a character is listed once"},
        BrokenCase{"FarBeyondTheDiorama",
                   {.position = "[3.4e38, 0, 0]"},
                   "Check/Hero: pose.position: world position (3.4e+38, 0, 0) lies outside the diorama"},
        BrokenCase{"NegativeHeadRadius",
                   {.overrides = onHead(R"({"SphereCollider": {"radius": -1}})")},
                   "Check/Hero/" + headPath + ": SphereCollider: radius: -1 is not a size of 0 or more"},
        BrokenCase{"HeadRadiusBeyondTheDiorama",
                   {.overrides = onHead(R"({"SphereCollider": {"radius": 1e30}})")},
                   "Check/Hero/" + headPath + ": SphereCollider: radius: 1e+30 spans"},
        BrokenCase{"NoAnimationController",
                   {.overrides = R"({"": {"components": {"characterscript": {"anim": null}}}})"},
                   "Check/Hero: characterscript: anim: no animation controller"},
        BrokenCase{
            "ControllerThatCannotBeRead",
            {.overrides =
                 R"({"": {"components": {"AnimationController": {"controller": "animation/nowhere"}}}})"},
            "Check/Hero: AnimationController: controller: \"animation/nowhere\" is not a controller"},
        BrokenCase{"OutsideTheView",
                   {.position = "[40, -0.9, 0]"},
                   "Check/Hero/" + headPath + ": pose.position: the head at"},
        BrokenCase{"BehindAWall",
                   {.extra = R"(, {"name": "Wall", "pose": {"position": [0, 1, -3], "scale": [6, 6, 0.2]},
                                  "components": [{"type": "BoxCollider"}]})"},
                   "Check/Hero/" + headPath +
                       ": pose.position: the head is hidden from the camera behind Check/Wall"},
        // Bones that go physical enable their colliders, so even a disabled head can be struck.
        BrokenCase{"HeadOfNoCharacter",
                   {.extra = R"(, {"name": "Bust", "tag": "head", "pose": {"position": [2, 1, 0]},
                                  "components": [{"type": "SphereCollider", "enabled": false}]})"},
                   "Check/Bust: tag: tagged \"head\" with no characterscript above it"}),
    [](const auto& info) { return info.param.label; });

// Behind a pane that shatters at a hit the character can still be reached.
TEST_F(LevelCheckTest, APropThatGivesWayToAShotHidesNothing) {
    LevelParts parts;
    // The pane stands at the same depth, z = -3, as the wall in the BehindAWall row, yet here no
    // fault is expected.
    parts.extra =
        R"(, {"template": "props/glass-pane", "name": "Pane", "pose": {"position": [0, -2.3, -3], "scale": [3, 3, 1]}})";
    EXPECT_THAT(faultsOfLevel(parts), testing::IsEmpty());
}

} // namespace
