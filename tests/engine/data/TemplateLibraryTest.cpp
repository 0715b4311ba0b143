/*
 * Checks how the template library finds, reads and remembers data files. Tests write files into a
 * temporary TestContent, ask for them by name, and then compare three things: the pointer
 * returned, parseCount(), and the lines reported. Success and failure are both remembered, so
 * asking again neither parses nor reports again. References to other templates are followed at
 * once by default, or on first use when the library is told so. The last group replaces a data
 * file with something unreadable or oversized and expects a single line with the reason.
 */
#include "engine/data/TemplateLibrary.h"

#include "engine/data/DataTestSupport.h"

#include <fstream>
#include <functional>
#include <sys/stat.h>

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
    // Here the crate is a field's value and not a nested object; such a reference also makes the
    // library read the file.
    content.write("b", R"({"kind": "scene", "objects": [{"name": "B", "components": [{"type": "TestGadget",
        "fields": {"spawn": {"template": "props/crate"}}}]}]})");

    const Template* a = content.get("a");
    const Template* b = content.get("b");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    for (int use = 0; use < 3; ++use) {
        // Same pointer, not just equal content: holders of a Template can rely on its address.
        EXPECT_EQ(content.get("a"), a);
        EXPECT_EQ(content.get("props/crate"), content.get("props/crate"));
    }
    // One parse each for a, b and the crate, although the crate is used three times in the files
    // and again by name.
    EXPECT_EQ(content.library().parseCount(), 3);
    EXPECT_EQ(content.get("props/crate")->name(), "props/crate");
}

TEST_F(TemplateLibraryTest, ABrokenFileIsReadAndReportedOnce) {
    content.write("broken", R"({"kind": "scene", "objects": [{"name": 3}]})");
    EXPECT_EQ(content.get("broken"), nullptr);
    // The failure is remembered: the second request gives null again without a second line.
    EXPECT_EQ(content.get("broken"), nullptr);
    EXPECT_EQ(content.library().parseCount(), 1);
    EXPECT_THAT(content.lines(), ElementsAre("broken.json: [0]: expected a \"name\" text"));
}

TEST_F(TemplateLibraryTest, MissingFileIsReportedWithTheContentRoot) {
    EXPECT_EQ(content.get("levels/none"), nullptr);
    ASSERT_EQ(content.lines().size(), 1u);
    // Only the start is compared, because the absolute path of the content root differs from run
    // to run.
    EXPECT_THAT(content.lines()[0], testing::StartsWith("levels/none.json: no such data file under /"));
}

TEST_F(TemplateLibraryTest, ANameOutsideTheContentDirectoryIsRefused) {
    // The file really exists, so a refusal below comes from the name and not from a missing file.
    std::ofstream(content.root().parent_path() / "outside.json") << R"({"kind": "template", "objects": []})";
    const std::string outside = (content.root().parent_path() / "outside").string();
    content.write("props/crate", R"({"kind": "template", "objects": [{"name": "Crate"}]})");
    // Three names lead outside: a relative one, an absolute one, and one that first enters props.
    // The last two point at the existing crate but are spelled differently from its plain name,
    // and are refused too.
    for (const std::string& name : {std::string("../outside"), outside, std::string("props/../../outside"),
                                    std::string("props//crate"), std::string("./props/crate")}) {
        EXPECT_EQ(content.get(name), nullptr) << name;
        EXPECT_FALSE(content.library().exists(name)) << name;
    }
    // One line for each of the five get() calls; exists() answers false without reporting.
    EXPECT_EQ(content.lines().size(), 5u);
    EXPECT_THAT(content.lines()[0],
                testing::HasSubstr("\"../outside\" is not a path inside the content directory"));
    EXPECT_NE(content.get("props/crate"), nullptr) << "a plain name still loads";
}

// Ten small files, each nesting ten copies of the next, would expand to 10^9 objects.
TEST_F(TemplateLibraryTest, NestedCopiesThatMultiplyPastTheObjectLimitAreRefusedNamingTheTemplate) {
    content.write("t10", R"({"kind": "template", "objects": [{"name": "Leaf"}]})");
    // Each file holds one object plus ten copies of the next, so sizes grow from the leaf: t10 has
    // 1, t9 11, t8 111, t7 1111, t6 11111.
    for (int file = 9; file >= 1; --file) {
        std::string copies;
        for (int copy = 0; copy < 10; ++copy)
            copies += std::string(copy ? ", " : "") + "{\"template\": \"t" + std::to_string(file + 1) + "\"}";
        content.write("t" + std::to_string(file),
                      R"({"kind": "template", "objects": [{"name": "N", "children": [)" + copies + "]}]}");
    }
    EXPECT_EQ(content.get("t1"), nullptr);
    ASSERT_FALSE(content.lines().empty());
    // t5 is where it stops: its own object and one t6 make 11112, and a second t6 would make
    // 22223, past 20000.
    EXPECT_THAT(content.lines()[0], testing::HasSubstr("template \"t6\" would make more than 20000 objects"));
    // t5 gives one line and not one per remaining copy. t4, t3, t2 and t1 each complain about
    // their ten copies, which adds 40.
    EXPECT_EQ(content.lines().size(), 1u + 4 * 10) << "once where it stopped, then once per use above it";
    ASSERT_NE(content.get("t6"), nullptr) << "a part below the limit still loads";
    // 1 + 10 + 100 + 1000 + 10000 objects.
    EXPECT_EQ(content.get("t6")->objects().size(), 11'111u);
}

TEST_F(TemplateLibraryTest, BuildListNamesScenesByIndex) {
    content.write("build", R"({"kind": "build", "scenes": ["scenes/loading", "scenes/game"]})");
    content.write("scenes/loading", R"({"kind": "scene", "objects": []})");
    content.write("scenes/game", R"({"kind": "scene", "objects": []})");
    const std::vector<std::string>* scenes = content.library().buildList();
    ASSERT_NE(scenes, nullptr);
    EXPECT_THAT(*scenes, ElementsAre("scenes/loading", "scenes/game"));
    // Asking again returns the same list, and the count below shows that the file was not read
    // twice.
    EXPECT_EQ(content.library().buildList(), scenes);
    EXPECT_EQ(content.library().parseCount(), 1); // the scenes wait until they are loaded
}

TEST_F(TemplateLibraryTest, BuildListProblemsAreAllReported) {
    // Three separate faults in one file: a scene without a data file, a number in place of a name,
    // and a key that does not belong.
    content.write("build", R"({"kind": "build", "scenes": ["scenes/none", 4], "first": 0})");
    EXPECT_EQ(content.library().buildList(), nullptr);
    // The unknown key comes first although it stands last in the file; the scenes follow in list
    // order.
    EXPECT_THAT(content.lines(), ElementsAre("build.json: unknown key \"first\"",
                                             "build.json: scenes: no data file \"scenes/none\"",
                                             "build.json: scenes: expected a scene name, not 4"));
}

TEST(TemplateLibraryReferenceTest, AReferencedTemplateIsParsedWhenFirstUsedAndOnlyThen) {
    // In this mode a template named in a field is not opened while the file that names it is
    // parsed.
    TestContent content(TemplateLibrary::References::OnFirstUse);
    content.write("levels/good", R"({"kind": "template", "objects": [{"name": "Good"}]})");
    content.write("levels/broken", R"({"kind": "template", "objects": [{"name": 3}]})");
    content.write("levels/scene", R"({"kind": "scene", "objects": []})");
    std::string objects;
    // One object per level, each with a spawn reference. Two of the three targets are no usable
    // templates, so reading them early would make the game file fail.
    for (const char* level : {"levels/good", "levels/broken", "levels/scene"})
        objects += std::string(objects.empty() ? "" : ", ") +
                   R"({"name": "UI", "components": [{"type": "TestGadget",
            "fields": {"spawn": {"template": ")" +
                   level + R"("}}}]})";
    content.write("game", R"({"kind": "scene", "objects": [)" + objects + "]}");
    ASSERT_NE(content.get("game"), nullptr);
    EXPECT_EQ(content.library().parseCount(), 1) << "the levels wait until they are played";

    TemplateRef good = content.library().reference("levels/good");
    ASSERT_NE(good.get(), nullptr);
    EXPECT_EQ(good.get()->name(), "levels/good");
    // The game file and the good level; the other two are still unread.
    EXPECT_EQ(content.library().parseCount(), 2);
    EXPECT_TRUE(content.lines().empty());

    // The second round must add no lines, as the exact list below shows.
    for (int use = 0; use < 2; ++use) {
        EXPECT_EQ(content.library().reference("levels/broken").get(), nullptr);
        // The file itself parses well; it is refused because a reference needs a template and this
        // is a scene.
        EXPECT_EQ(content.library().reference("levels/scene").get(), nullptr);
    }
    EXPECT_THAT(content.lines(), ElementsAre("levels/broken.json: [0]: expected a \"name\" text",
                                             "levels/scene.json: is a scene, not a template"));
}

// Files a hostile or careless hand may leave; each is refused with a reason and nothing waits.
struct HostileFile {
    const char* name;
    // Receives the path of an existing t.json and turns it into the case's file.
    std::function<void(const std::filesystem::path&)> make;
    const char* reason;
};

class HostileDataFileTest : public testing::TestWithParam<HostileFile> {};

TEST_P(HostileDataFileTest, IsRefusedWithTheFileAndTheReason) {
    TestContent content;
    // Gives the case a regular file to remove or overwrite.
    content.write("t", "{}");
    GetParam().make(content.root() / "t.json");
    // Must return at all: opening a FIFO for reading normally blocks until a writer comes, and
    // here none does.
    EXPECT_EQ(content.get("t"), nullptr);
    // Exactly one line, so a refused file must not cause follow-up reports.
    ASSERT_EQ(content.lines().size(), 1u);
    EXPECT_THAT(content.lines()[0], testing::StartsWith("t.json: "));
    EXPECT_THAT(content.lines()[0], testing::HasSubstr(GetParam().reason));
}

void replaceWith(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileDataFileTest,
    testing::Values(
        HostileFile{"Fifo",
                    [](const std::filesystem::path& file) {
                        // mkfifo fails when the path exists, so the regular file has to go first.
                        std::filesystem::remove(file);
                        // A failed ASSERT leaves just this lambda; the test body would carry on.
                        ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
                    },
                    "not a regular file (a FIFO)"},
        HostileFile{"Directory",
                    [](const std::filesystem::path& file) {
                        std::filesystem::remove(file);
                        std::filesystem::create_directories(file);
                    },
                    "not a regular file (a directory)"},
        HostileFile{"NumberBeyondADouble",
                    [](const std::filesystem::path& file) {
                        // A double ends near 1.8e308, so the number cannot be represented.
                        replaceWith(file, R"({"kind": "scene", "objects": [], "x": 1e400})");
                    },
                    "not valid JSON: number overflow"},
        HostileFile{"DeepNesting",
                    [](const std::filesystem::path& file) {
                        // Balanced brackets, so depth is what is wrong with them. A reader that
                        // recurses per bracket would need 200000 stack frames.
                        replaceWith(file, R"({"kind": "scene", "objects": )" + std::string(200000, '[') +
                                              std::string(200000, ']') + "}");
                    },
                    "nested deeper than"},
        HostileFile{"BracketsInsideATextAfterAnEscapedQuote",
                    [](const std::filesystem::path& file) {
                        // The text holds an escaped backslash and then an escaped quote, so it is
                        // still open when the brackets begin. They are characters and must not
                        // count as nesting; the complaint about the extra key shows that the
                        // reader got past them.
                        replaceWith(file, R"({"kind": "template", "objects": [{"name": "a\\\")" +
                                              std::string(200000, '[') + R"("}], "extra": 1})");
                    },
                    "unknown key \"extra\""},
        HostileFile{"DeepButWithinTheLimit",
                    [](const std::filesystem::path& file) {
                        // Each round adds an array and an object, so the file is 1 + 1 + 1 + 2 *
                        // 40 = 83 levels deep. The extra key is there to give the one line that
                        // the test expects.
                        std::string node = R"({"name": "N"})";
                        for (int depth = 0; depth < 40; ++depth)
                            node = R"({"name": "N", "children": [)" + node + "]}";
                        replaceWith(file,
                                    R"({"kind": "template", "objects": [)" + node + R"(], "extra": 1})");
                    },
                    "unknown key \"extra\""},
        HostileFile{"TooLarge",
                    [](const std::filesystem::path& file) {
                        // Valid JSON apart from its size: 17 * 1048576 spaces before the closing
                        // brace.
                        replaceWith(file,
                                    R"({"kind": "scene", "objects": [])" + std::string(17 << 20, ' ') + "}");
                    },
                    "too large"},
        HostileFile{"TextInsteadOfKind",
                    [](const std::filesystem::path& file) { replaceWith(file, R"({"kind": ["scene"]})"); },
                    "expected a JSON object with a \"kind\" text"}),
    [](const testing::TestParamInfo<HostileFile>& info) { return std::string(info.param.name); });

} // namespace
} // namespace engine::data_test
