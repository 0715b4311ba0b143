/*
 * Checks what the template parser makes of a data file, mostly through the exact text of its
 * reports. Tables of small JSON fragments are placed in a fixed scene or file, parsed through
 * TestContent, and expected to give no template and one line that leads from the file over the
 * object path and component to the field. Separate tests cover several faults in one file,
 * templates that nest themselves, each other or too deep, and errors passed on to the files that
 * use a broken one. The last test reads a good scene and checks the flat list of definitions that
 * instances are made from.
 */
#include "engine/data/DataTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine::data_test {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

// A scene whose last child of Root varies per case; the siblings give references something to hit.
std::string sceneWithChild(const std::string& child) {
    // The child is placed fourth under Root, so a node without a usable name is reported as
    // Root/[3]. The scene supplies one object with a single gauge, for references that hit or ask
    // for a wrong index, and two objects of the same name, for a path that is ambiguous.
    return R"({"kind": "scene", "objects": [{"name": "Root", "children": [
        {"name": "Target", "components": [{"type": "TestGauge"}]},
        {"name": "Twin"}, {"name": "Twin"},
        )" +
           child + R"(]}]})";
}

// A nested file with one component on each object. The lid refers to the crate by a path that
// starts at this file's own root, which still has to work when the crate sits deep in another
// scene.
const char* crateTemplate = R"({"kind": "template", "objects": [{"name": "Crate",
    "components": [{"type": "TestGauge", "fields": {"level": 0.5}}],
    "children": [{"name": "Lid", "components": [{"type": "TestGadget",
        "fields": {"target": {"object": "Crate"}, "gauge": {"object": "Crate"}}}]}]}]})";

// Wraps field text in a node named Child with a single TestGadget, so its faults are reported
// under the prefix held in field below.
std::string gadget(const std::string& fields) {
    return R"({"name": "Child", "components": [{"type": "TestGadget", "fields": {)" + fields + "}}]}";
}

// One faulty child and the one line it must give.
struct DecodeCase {
    // Becomes the test's name, so it must be unique within its table and made of letters, digits
    // or underscores.
    const char* label;
    std::string child;
    // The whole report, compared exactly, not just a part of it.
    std::string line;
};

class DecodeErrorTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeErrorTest, NamesFileObjectComponentAndFieldAndYieldsNoTemplate) {
    TestContent content;
    // Written for each case, though just those that nest it read it.
    content.write("props/crate", crateTemplate);
    content.write("t", sceneWithChild(GetParam().child));
    EXPECT_EQ(content.get("t"), nullptr);
    // Matches a list of exactly one line: a second report about the same fault would fail the case
    // as well.
    EXPECT_THAT(content.lines(), ElementsAre(GetParam().line));
}

// Must stay above the next constant, which is built from it: globals of one file are initialised
// from top to bottom.
const std::string child = "t.json: Root/Child: ";
// For faults inside the child's first TestGadget; a second one on the same object is written
// TestGadget[1].
const std::string field = child + "TestGadget: ";

// Faults in field values and references. Numbers are checked against the field's type: 3000000000
// is past the 32-bit limit of 2147483647, and 1e39 fits a double but not a float, whose limit is
// about 3.4e38. For a vector element out of range the report adds its position, as in offset: [1],
// whereas a bad list element is reported under the field alone. Object paths start at the top of
// the file, so Target is not found where Root/Target would be. A component index counts from 0
// among the components of the matching type.
INSTANTIATE_TEST_SUITE_P(
    Fields, DecodeErrorTest,
    testing::Values(
        DecodeCase{"Bool", gadget(R"("armed": 1)"), field + "armed: expected true or false"},
        DecodeCase{"IntOutOfRange", gadget(R"("count": 3000000000)"),
                   field + "count: expected a whole number in range"},
        DecodeCase{"IntWithFraction", gadget(R"("count": 1.5)"),
                   field + "count: expected a whole number in range"},
        DecodeCase{"EnumByName", gadget(R"("mood": "Cross")"),
                   field + "mood: expected the number of an enumeration member"},
        DecodeCase{"Float", gadget(R"("weight": "heavy")"), field + "weight: expected a number"},
        DecodeCase{"FloatBeyondItsRange", gadget(R"("weight": 1e39)"),
                   field + "weight: expected a number within the range of a 32-bit float"},
        DecodeCase{"VectorElementBeyondTheFloatRange", gadget(R"("offset": [0, -1e39, 0])"),
                   field + "offset: [1]: expected a number within the range of a 32-bit float"},
        DecodeCase{"PoseBeyondTheFloatRange", R"({"name": "Child", "pose": {"rotation": [0, 1e39, 0]}})",
                   child + "pose.rotation: [1]: expected a number within the range of a 32-bit float"},
        DecodeCase{"Text", gadget(R"("label": 5)"), field + "label: expected a text"},
        DecodeCase{"Vec2", gadget(R"("extent": {"x": 1, "y": 2})"),
                   field + "extent: expected an array of 2 numbers"},
        DecodeCase{"Vec3TooShort", gadget(R"("offset": [1, 2])"),
                   field + "offset: expected an array of 3 numbers"},
        DecodeCase{"Vec4WithText", gadget(R"("tint": [1, 1, 1, "a"])"),
                   field + "tint: expected an array of 4 numbers"},
        DecodeCase{"ObjectMissing", gadget(R"("target": {"object": "Root/Nobody"})"),
                   field + "target: no object at path \"Root/Nobody\""},
        DecodeCase{
            "ObjectAmbiguous", gadget(R"("target": {"object": "Root/Twin"})"),
            field + "target: the path \"Root/Twin\" is ambiguous: more than one object is called \"Twin\""},
        DecodeCase{"ObjectAsText", gadget(R"("target": "Root/Target")"),
                   field + "target: expected null or {\"object\": \"path\"}"},
        DecodeCase{"ObjectPathFromTheTop", gadget(R"("target": {"object": "Target"})"),
                   field + "target: no object at path \"Target\""},
        DecodeCase{"ComponentNotOnObject", gadget(R"("gauge": {"object": "Root"})"),
                   field + "gauge: the object Root has no component of the field's type"},
        DecodeCase{
            "ComponentIndexPastTheLast", gadget(R"("gauge": {"object": "Root/Target", "index": 1})"),
            field +
                "gauge: the object Root/Target has no component of the field's type at index 1 (it has 1)"},
        DecodeCase{"ComponentIndexNegative", gadget(R"("gauge": {"object": "Root/Target", "index": -1})"),
                   field + "gauge: index: expected a whole number from 0"},
        DecodeCase{"ComponentTypeOfAnotherKind",
                   gadget(R"("gauge": {"object": "Root/Target", "component": "TestGadget"})"),
                   field + "gauge: a TestGadget is not of the field's type"},
        DecodeCase{"ComponentTypeUnknown",
                   gadget(R"("gauge": {"object": "Root/Target", "component": "Gauge"})"),
                   field + "gauge: component: expected the name of a registered component type"},
        DecodeCase{"SecondOfATypeIsNamedByItsIndex",
                   R"({"name": "Child", "components": [{"type": "TestGadget"},
                        {"type": "TestGadget", "fields": {"count": "x"}}]})",
                   child + "TestGadget[1]: count: expected a whole number in range"},
        DecodeCase{"TemplateMissing", gadget(R"("spawn": {"template": "nowhere"})"),
                   field + "spawn: no data file \"nowhere\""},
        DecodeCase{"TemplateIsThisFile", gadget(R"("spawn": {"template": "t"})"),
                   field + "spawn: template \"t\" is used inside itself: t -> t"},
        DecodeCase{"ListElement", gadget(R"("steps": [1, "two"])"),
                   field + "steps: expected a whole number in range"},
        DecodeCase{"ListOfReferences",
                   gadget(R"("waypoints": [{"object": "Root/Target"}, {"object": "Root/Gone"}])"),
                   field + "waypoints: no object at path \"Root/Gone\""},
        DecodeCase{"UnknownField", gadget(R"("speed": 1)"), field + "speed: unknown field"},
        DecodeCase{"ButtonMethod",
                   R"({"name": "Child", "components": [{"type": "Button", "fields": {"onClick": [
                        {"object": "Root/Target", "component": "TestGauge", "method": "empty"}]}}]})",
                   child + "Button: onClick: TestGauge has no button method empty"},
        DecodeCase{
            "ButtonArgument",
            R"({"name": "Child", "components": [{"type": "Button", "fields": {"onClick": [
                        {"object": "Root/Target", "component": "TestGauge", "method": "fill", "argument": 2}]}}]})",
            child +
                "Button: onClick: the method fill takes no argument, or the argument is not a whole number"},
        DecodeCase{
            "ButtonTargetIndex",
            R"({"name": "Child", "components": [{"type": "Button", "fields": {"onClick": [
                        {"object": "Root/Target", "component": "TestGauge", "index": 2, "method": "fill"}]}}]})",
            child +
                "Button: onClick: the object Root/Target has no component TestGauge at index 2 (it has 1)"},
        DecodeCase{"ButtonTargetType",
                   R"({"name": "Child", "components": [{"type": "Button", "fields": {"onClick": [
                        {"object": "Root/Twin", "component": "TestGauge", "method": "fill"}]}}]})",
                   child + "Button: onClick: the path \"Root/Twin\" is ambiguous: more than one object is "
                           "called \"Twin\""}),
    [](const auto& info) { return info.param.label; });

// Faults in nodes, nested templates and overrides. A nested node is reported under the name it
// gives itself, else under the template's root name; if the file cannot be found there is no name,
// and its index stands in. Override paths start below the nested root, so Lid is reported as
// Root/Crate/Lid. A reference written in an override belongs to the outer file: Crate is looked up
// from the scene's top, where the object is Root/Crate, and is not found.
INSTANTIATE_TEST_SUITE_P(
    Objects, DecodeErrorTest,
    testing::Values(
        DecodeCase{"UnknownComponentType", R"({"name": "Child", "components": [{"type": "NoSuchType"}]})",
                   child + "unknown component type \"NoSuchType\""},
        DecodeCase{"UnknownComponentKey",
                   R"({"name": "Child", "components": [{"type": "TestGadget", "values": {}}]})",
                   field + "unknown key \"values\""},
        DecodeCase{"ComponentEnabled",
                   R"({"name": "Child", "components": [{"type": "TestGadget", "enabled": 0}]})",
                   field + "enabled: expected true or false"},
        DecodeCase{"UnknownNodeKey", R"({"name": "Child", "colour": "red"})",
                   child + "unknown key \"colour\""},
        DecodeCase{"Layer", R"({"name": "Child", "layer": "ui"})",
                   child + "layer: expected a whole number in range"},
        DecodeCase{"Active", R"({"name": "Child", "active": "no"})",
                   child + "active: expected true or false"},
        DecodeCase{"PosePart", R"({"name": "Child", "pose": {"position": [0, 1]}})",
                   child + "pose.position: expected an array of 3 numbers"},
        DecodeCase{"PoseKey", R"({"name": "Child", "pose": {"spin": 1}})",
                   child + "pose: unknown key \"spin\""},
        DecodeCase{"NameMissing", R"({"tag": "Player"})", "t.json: Root/[3]: expected a \"name\" text"},
        DecodeCase{"ChildrenNotAList", R"({"name": "Child", "children": {}})",
                   child + "children: expected an array of object nodes"},
        DecodeCase{"NestedMissing", R"({"template": "props/none"})",
                   "t.json: Root/[3]: no data file \"props/none\""},
        DecodeCase{"NestedKey", R"({"template": "props/crate", "name": "Child", "fields": {}})",
                   child + "unknown key \"fields\""},
        DecodeCase{"NestedAddedComponentType",
                   R"({"template": "props/crate", "name": "Child", "components": [{"type": "NoSuchType"}]})",
                   child + "unknown component type \"NoSuchType\""},
        DecodeCase{"OverrideEnabledNotAFlag",
                   R"({"template": "props/crate", "overrides": {"Lid": {"enabled": {"TestGadget": "off"}}}})",
                   "t.json: Root/Crate/Lid: TestGadget: enabled: expected true or false"},
        DecodeCase{"OverrideEnabledComponentNotThere",
                   R"({"template": "props/crate", "overrides": {"Lid": {"enabled": {"TestGauge": false}}}})",
                   "t.json: Root/Crate/Lid: TestGauge: the object has no component of this type to override"},
        DecodeCase{
            "OverrideComponentNotThere",
            R"({"template": "props/crate", "overrides": {"Lid": {"components": {"TestGauge": {"level": 1}}}}})",
            "t.json: Root/Crate/Lid: TestGauge: the object has no component of this type to override"},
        DecodeCase{
            "OverrideIndexPastTheLast",
            R"({"template": "props/crate", "overrides": {"": {"components": {"TestGauge[1]": {"level": 1}}}}})",
            "t.json: Root/Crate: TestGauge[1]: the object has no TestGauge at index 1 to override (it has "
            "1)"},
        DecodeCase{
            "OverrideIndexNotANumber",
            R"({"template": "props/crate", "overrides": {"": {"components": {"TestGauge[one]": {"level": 1}}}}})",
            "t.json: Root/Crate: TestGauge[one]: expected a component type, or a type and an index such as "
            "\"TestGauge[1]\""},
        DecodeCase{"OverridePathMissing",
                   R"({"template": "props/crate", "overrides": {"Handle": {"active": false}}})",
                   "t.json: Root/Crate: no object at path \"Handle\""},
        DecodeCase{
            "OverrideValue",
            R"({"template": "props/crate", "overrides": {"": {"components": {"TestGauge": {"level": "full"}}}}})",
            "t.json: Root/Crate: TestGauge: level: expected a number"},
        DecodeCase{"OverrideReferenceIntoOuterFile",
                   R"({"template": "props/crate", "overrides": {"Lid": {"components": {"TestGadget":
                        {"target": {"object": "Crate"}}}}}})",
                   "t.json: Root/Crate/Lid: TestGadget: target: no object at path \"Crate\""}),
    [](const auto& info) { return info.param.label; });

class TemplateParserTest : public testing::Test {
protected:
    TestContent content;
};

TEST_F(TemplateParserTest, ReportsEveryProblemOfAFileInOnePass) {
    // Five faults spread over two trees, with one good field between two bad ones to show that
    // reading goes on after a fault.
    content.write("t", R"({"kind": "scene", "objects": [
        {"name": "A", "layer": "x", "components": [{"type": "NoSuchType"}, {"type": "TestGadget",
            "fields": {"count": "one", "label": "fine", "weight": true}}]},
        {"name": "B", "children": [{"name": "C", "components": [{"type": "TestGadget",
            "fields": {"target": {"object": "A/Missing"}}}]}]}]})");
    EXPECT_EQ(content.get("t"), nullptr);
    // Lines come in document order. The wrong layer of A does not keep its components from being
    // checked, nor does the unknown type stop the gadget after it.
    EXPECT_THAT(content.lines(),
                ElementsAre("t.json: A: layer: expected a whole number in range",
                            "t.json: A: unknown component type \"NoSuchType\"",
                            "t.json: A: TestGadget: count: expected a whole number in range",
                            "t.json: A: TestGadget: weight: expected a number",
                            "t.json: B/C: TestGadget: target: no object at path \"A/Missing\""));
}

// A whole document this time, for faults that concern the file and not a single object.
struct FileCase {
    const char* label;
    std::string document;
    // The start of the report; the JSON library's own message runs on after the part given here.
    std::string line;
};

class FileErrorTest : public testing::TestWithParam<FileCase> {};

TEST_P(FileErrorTest, NamesTheFile) {
    TestContent content;
    content.write("t", GetParam().document);
    EXPECT_EQ(content.get("t"), nullptr);
    // Checked before the first line is read, and it also rules out follow-up reports.
    ASSERT_EQ(content.lines().size(), 1u) << testing::PrintToString(content.lines());
    EXPECT_THAT(content.lines()[0], StartsWith(GetParam().line));
}

// The kind decides what is allowed. A build list is a valid data file but cannot be fetched as a
// template, and a template needs exactly one root where a scene may have several. A node that is
// not an object has no name, so it is reported by its index, [0].
INSTANTIATE_TEST_SUITE_P(
    Files, FileErrorTest,
    testing::Values(
        FileCase{"NotJson", R"({"kind": "scene", "objects": [})",
                 "t.json: not valid JSON: parse error at line 1"},
        FileCase{"NoKind", R"({"objects": []})", "t.json: expected a JSON object with a \"kind\" text"},
        FileCase{"UnknownKind", R"({"kind": "level", "objects": []})",
                 "t.json: expected kind \"scene\" or \"template\", not \"level\""},
        FileCase{"BuildListAsScene", R"({"kind": "build", "scenes": []})",
                 "t.json: expected kind \"scene\" or \"template\", not \"build\""},
        FileCase{"UnknownTopKey", R"({"kind": "scene", "objects": [], "version": 2})",
                 "t.json: unknown key \"version\""},
        FileCase{"NoObjects", R"({"kind": "scene"})",
                 "t.json: expected \"objects\": an array of object nodes"},
        FileCase{"TemplateWithTwoRoots", R"({"kind": "template", "objects": [{"name": "A"}, {"name": "B"}]})",
                 "t.json: a template has exactly one root object, not 2"},
        FileCase{"NodeNotAnObject", R"({"kind": "scene", "objects": [3]})",
                 "t.json: [0]: expected an object node"}),
    [](const auto& info) { return info.param.label; });

TEST_F(TemplateParserTest, TemplateNestingItselfIsReportedNotFollowed) {
    // The child gives no name of its own, which is why the report calls it [0].
    content.write(
        "loop", R"({"kind": "template", "objects": [{"name": "Loop", "children": [{"template": "loop"}]}]})");
    EXPECT_EQ(content.get("loop"), nullptr);
    // One line where the nesting is found; the file is not also reported as unreadable for its own
    // sake.
    EXPECT_THAT(content.lines(),
                ElementsAre("loop.json: Loop/[0]: template \"loop\" is used inside itself: loop -> loop"));
}

TEST_F(TemplateParserTest, IndirectCycleIsReportedWhereItCloses) {
    content.write("a",
                  R"({"kind": "template", "objects": [{"name": "A", "children": [{"template": "b"}]}]})");
    // The way back goes through a field reference and not a nested object. By default such a
    // reference is followed during parsing too, so it can close a cycle.
    content.write("b", R"({"kind": "template", "objects": [{"name": "B", "components": [{"type": "TestGadget",
        "fields": {"spawn": {"template": "a"}}}]}]})");
    // Reading a starts b, and b names a while a is still being read.
    EXPECT_EQ(content.get("a"), nullptr);
    // b failed as part of reading a. That result is kept: no second attempt, and so no line with
    // the chain seen from b.
    EXPECT_EQ(content.get("b"), nullptr);
    // The inner file reports first, with the chain in the order the files were opened; a then
    // reports that its child is unusable.
    EXPECT_THAT(content.lines(),
                ElementsAre("b.json: B: TestGadget: spawn: template \"a\" is used inside itself: a -> b -> a",
                            "a.json: A/[0]: template \"b\" could not be read"));
}

TEST_F(TemplateParserTest, AChainOfNestedFilesEndsAtTheLimit) {
    // Eight more than the limit, so with 32 the files are t0 to t39.
    const int files = static_cast<int>(TemplateLibrary::maxNestedFiles) + 8;
    for (int index = 0; index < files; ++index) {
        // Each file nests the next one by number; the last has no children, so the chain ends
        // properly and length is the sole fault.
        const std::string next =
            index + 1 < files ? R"(, "children": [{"template": "t)" + std::to_string(index + 1) + R"("}])"
                              : "";
        content.write("t" + std::to_string(index),
                      R"({"kind": "template", "objects": [{"name": "N")" + next + "}]}");
    }
    EXPECT_EQ(content.get("t0"), nullptr);
    ASSERT_FALSE(content.lines().empty());
    // t0 to t31 are 32 open files, so t31 may not open t32. The innermost file reports first;
    // those above it follow with lines of their own, which are not compared here.
    EXPECT_THAT(content.lines()[0],
                testing::HasSubstr("templates nest more than 32 files deep here (t0 -> ... -> t31)"));
    // t36 has just t37, t38 and t39 below it. The limit counts from the file asked for, so this
    // short chain loads although it is the tail of the long one.
    EXPECT_NE(content.get("t" + std::to_string(files - 4)), nullptr)
        << "a file is refused only where the chain is too long";
}

// Paths are built from every level's name, whatever the depth.
TEST_F(TemplateParserTest, ProblemsDeepInATreeNameTheWholePath) {
    // Built from the inside out: the leaf with the fault first, then 40 parents around it.
    std::string node =
        R"({"name": "Leaf", "components": [{"type": "TestGadget", "fields": {"count": "x"}}]})";
    std::string expected = "Leaf";
    for (int depth = 0; depth < 40; ++depth) {
        node = R"({"name": "N)" + std::to_string(depth) + R"(", "children": [)" + node + "]}";
        // The newest parent is the outermost, so its name goes in front: N39/N38/.../N0/Leaf.
        expected = "N" + std::to_string(depth) + "/" + expected;
    }
    content.write("deep", R"({"kind": "template", "objects": [)" + node + "]}");
    EXPECT_EQ(content.get("deep"), nullptr);
    // The path must be complete, with no level dropped or shortened.
    EXPECT_THAT(content.lines(), ElementsAre("deep.json: " + expected +
                                             ": TestGadget: count: expected a whole number in range"));
}

TEST_F(TemplateParserTest, ASceneCannotBeNested) {
    content.write("level", R"({"kind": "scene", "objects": []})");
    // The nesting node has a name, so the report can use it in place of an index.
    content.write("t", R"({"kind": "scene", "objects": [{"template": "level", "name": "Level"}]})");
    EXPECT_EQ(content.get("t"), nullptr);
    EXPECT_THAT(content.lines(), ElementsAre("t.json: Level: \"level\" is a scene, not a template"));
}

TEST_F(TemplateParserTest, AFileNestingABrokenTemplateIsBrokenToo) {
    // A layer is a whole number, so 1.5 makes the crate unusable.
    content.write("props/crate", R"({"kind": "template", "objects": [{"name": "Crate", "layer": 1.5}]})");
    content.write(
        "t", R"({"kind": "scene", "objects": [{"template": "props/crate"}, {"template": "props/crate"}]})");
    EXPECT_EQ(content.get("t"), nullptr);
    // The cause is reported once, in the crate's own file. Both uses then get a line with their
    // own index, so the scene shows each place that depends on it.
    EXPECT_THAT(content.lines(),
                ElementsAre("props/crate.json: Crate: layer: expected a whole number in range",
                            "t.json: [0]: template \"props/crate\" could not be read",
                            "t.json: [1]: template \"props/crate\" could not be read"));
}

TEST_F(TemplateParserTest, DefinitionsAreFlatInPreOrderWithExplicitDefaults) {
    content.write("props/crate", crateTemplate);
    // Mixes what affects the order: a plain child, a nested template with a child of its own, a
    // child added to that template, and a second root.
    content.write("t", R"({"kind": "scene", "objects": [
        {"name": "Root", "tag": "Player", "layer": 5, "active": false,
         "pose": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
         "children": [{"name": "First"}, {"template": "props/crate", "pose": {"position": [0, 1, 0]},
                       "children": [{"name": "Extra"}]}]},
        {"name": "Second"}]})");
    const Template* parsed = content.get("t");
    ASSERT_NE(parsed, nullptr) << testing::PrintToString(content.lines());
    EXPECT_EQ(parsed->kind(), Template::Kind::Scene);

    // Reduced to name and parent index, which together give the shape of the tree.
    std::vector<std::pair<std::string, int>> namesAndParents;
    for (const ObjectDefinition& object : parsed->objects())
        namesAndParents.emplace_back(object.name, object.parent);
    // A parent stands before its children, and -1 marks a root. The crate takes slot 2 and its lid
    // slot 3; the added Extra comes after the template's own child and has parent 2 like the lid.
    EXPECT_THAT(namesAndParents,
                ElementsAre(std::pair<std::string, int>{"Root", -1}, std::pair<std::string, int>{"First", 0},
                            std::pair<std::string, int>{"Crate", 0}, std::pair<std::string, int>{"Lid", 2},
                            std::pair<std::string, int>{"Extra", 2},
                            std::pair<std::string, int>{"Second", -1}));

    const ObjectDefinition& root = parsed->objects()[0];
    EXPECT_EQ(root.tag, "Player");
    EXPECT_EQ(root.layer, 5);
    EXPECT_FALSE(root.active);
    EXPECT_EQ(root.position, glm::vec3(1, 2, 3));
    // Kept as the three angles in degrees that the file gives, not turned into a quaternion here.
    EXPECT_EQ(root.rotationDegrees, glm::vec3(0, 90, 0));
    EXPECT_EQ(root.scale, glm::vec3(2));

    // Slot 5 is the last one, after the whole tree of Root. The file gives this object nothing but
    // a name, so these are the defaults.
    const ObjectDefinition& second = parsed->objects()[5];
    EXPECT_EQ(second.tag, "Untagged");
    EXPECT_EQ(second.layer, 0);
    EXPECT_TRUE(second.active);
    // The default scale is one on each axis; zero would make the object vanish.
    EXPECT_EQ(second.scale, glm::vec3(1));

    // The lid's references were decoded in the crate's file: they count from the crate's slot.
    const FieldSetting& lidReference = parsed->objects()[3].components[0].fields[0];
    // The crate is slot 0 in its own file and slot 2 here, so adding the base turns the lid's
    // reference into the right object without rewriting the decoded field.
    EXPECT_EQ(lidReference.slotBase, 2);
    // The crate's gauge and the lid's gadget; the scene's own objects have no components.
    EXPECT_EQ(parsed->componentCount(), 2u);
}

} // namespace
} // namespace engine::data_test
