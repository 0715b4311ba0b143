#include "engine/data/TemplateLibrary.h"

#include "engine/data/DataTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine::data_test {
namespace {

using testing::ElementsAre;

class TemplateLibraryTest : public testing::Test {
protected:
    TestContent content;
};

TEST_F(TemplateLibraryTest, ParsesEachFileOnceHoweverOftenItIsUsed) {
    content.write("props/crate", R"({"kind": "template", "objects": [{"name": "Crate"}]})");
    content.write(
        "a", R"({"kind": "scene", "objects": [{"template": "props/crate"}, {"template": "props/crate"}]})");
    content.write("b", R"({"kind": "scene", "objects": [{"name": "B", "components": [{"type": "TestGadget",
        "fields": {"spawn": {"template": "props/crate"}}}]}]})");

    const Template* a = content.get("a");
    const Template* b = content.get("b");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    for (int use = 0; use < 3; ++use) {
        EXPECT_EQ(content.get("a"), a);
        EXPECT_EQ(content.get("props/crate"), content.get("props/crate"));
    }
    EXPECT_EQ(content.library().parseCount(), 3);
    EXPECT_EQ(content.get("props/crate")->name(), "props/crate");
}

TEST_F(TemplateLibraryTest, ABrokenFileIsReadAndReportedOnce) {
    content.write("broken", R"({"kind": "scene", "objects": [{"name": 3}]})");
    EXPECT_EQ(content.get("broken"), nullptr);
    EXPECT_EQ(content.get("broken"), nullptr);
    EXPECT_EQ(content.library().parseCount(), 1);
    EXPECT_THAT(content.lines(), ElementsAre("broken.json: [0]: expected a \"name\" text"));
}

TEST_F(TemplateLibraryTest, MissingFileIsReportedWithTheContentRoot) {
    EXPECT_EQ(content.get("levels/none"), nullptr);
    ASSERT_EQ(content.lines().size(), 1u);
    EXPECT_THAT(content.lines()[0], testing::StartsWith("levels/none.json: no such data file under /"));
}

TEST_F(TemplateLibraryTest, BuildListNamesScenesByIndex) {
    content.write("build", R"({"kind": "build", "scenes": ["scenes/loading", "scenes/game"]})");
    content.write("scenes/loading", R"({"kind": "scene", "objects": []})");
    content.write("scenes/game", R"({"kind": "scene", "objects": []})");
    const std::vector<std::string>* scenes = content.library().buildList();
    ASSERT_NE(scenes, nullptr);
    EXPECT_THAT(*scenes, ElementsAre("scenes/loading", "scenes/game"));
    EXPECT_EQ(content.library().buildList(), scenes);
    EXPECT_EQ(content.library().parseCount(), 1); // the scenes wait until they are loaded
}

TEST_F(TemplateLibraryTest, BuildListProblemsAreAllReported) {
    content.write("build", R"({"kind": "build", "scenes": ["scenes/none", 4], "first": 0})");
    EXPECT_EQ(content.library().buildList(), nullptr);
    EXPECT_THAT(content.lines(), ElementsAre("build.json: unknown key \"first\"",
                                             "build.json: scenes: no data file \"scenes/none\"",
                                             "build.json: scenes: expected a scene name, not 4"));
}

} // namespace
} // namespace engine::data_test
