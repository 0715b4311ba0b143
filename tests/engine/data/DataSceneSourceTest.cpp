/*
 * Writes small JSON data files to a temporary content root, has a test world instantiate templates
 * or load scenes from them, and checks the objects that come out. A file goes to disk through the
 * content helper, the library parses it when it is first needed, and the world builds objects from
 * the result through the data source. Parsed files stay in memory, so a test writes its files
 * before the first request that reaches them. Problems the library finds are collected as lines,
 * which the tests print on failure or compare exactly.
 */
#include "engine/data/DataSceneSource.h"

#include "engine/data/DataTestSupport.h"
#include "engine/ui/Button.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine::data_test {
namespace {

using testing::ElementsAre;

// The gadget on the lid refers back to the crate's root, so nested copies show whether references
// follow the copy. Its paths start with the name given here, Crate, and still resolve when an
// instance renames the root, for example to Low.
const char* countedCrateTemplate = R"({"kind": "template", "objects": [{"name": "Crate",
    "components": [{"type": "TestGauge", "fields": {"level": 0.5}}],
    "children": [{"name": "Lid", "components": [{"type": "TestGadget",
        "fields": {"target": {"object": "Crate"}, "gauge": {"object": "Crate"}, "count": 1}}]}]}]})";

// Lists direct children only, in their order, so ElementsAre on the result checks sibling order as
// well as membership.
std::vector<std::string> childNames(const SceneObject& object) {
    std::vector<std::string> names;
    for (size_t i = 0; i < object.childCount(); ++i)
        names.push_back(object.child(i)->name);
    return names;
}

// GoogleTest makes a new fixture for each test, so parse counts and problem lines start from
// nothing. Only the type registry is shared, and it is filled once per process.
class DataSceneSourceTest : public testing::Test {
protected:
    // Puts the library's problem lines in the failure message, so a mistake in a test's JSON shows
    // its cause.
    const Template& parsed(const std::string& name) {
        const Template* found = content.get(name);
        EXPECT_NE(found, nullptr) << testing::PrintToString(content.lines());
        return *found;
    }
    // Each call builds another copy from the one definition the library holds, which the tests
    // that compare two instances depend on.
    SceneObject& instantiate(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject* root = world().instantiate(parsed(name), parent);
        EXPECT_NE(root, nullptr);
        return *root;
    }
    Host& world() { return test.world(); }

    // The order of these three members matters: source is built from the library in content, and
    // test keeps to the address of source, so they must be constructed in this order and destroyed
    // in reverse.
    TestContent content;
    DataSceneSource source{content.library()};
    testing_support::TestWorld test{&source};
};

TEST_F(DataSceneSourceTest, InstanceTakesTheDefinedHierarchyAndProperties) {
    // The children are out of alphabetical order on purpose: B, A, C can then only come from
    // keeping the order of the file.
    content.write("t", R"({"kind": "template", "objects": [{"name": "Root", "tag": "Player", "layer": 3,
        "pose": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
        "components": [{"type": "TestGadget", "enabled": false}, {"type": "TestGauge"}],
        "children": [{"name": "B"}, {"name": "A", "active": false, "children": [{"name": "Inner"}]}, {"name": "C"}]}]})");
    SceneObject& parent = world().createObject("Parent");
    SceneObject& root = instantiate("t", &parent);

    EXPECT_EQ(root.parent(), &parent);
    EXPECT_EQ(root.tag, "Player");
    EXPECT_EQ(root.layer, 3);
    EXPECT_EQ(root.pose.localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(root.pose.localScale(), glm::vec3(2));
    // The dot product of two equal unit quaternions is 1, so this compares the rotation with 90
    // degrees about the y axis and leaves room for rounding.
    EXPECT_NEAR(glm::dot(root.pose.localRotation(), glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))),
                1.0f, 1e-5f);
    EXPECT_THAT(childNames(root), ElementsAre("B", "A", "C"));
    SceneObject& a = *root.findChild("A");
    EXPECT_FALSE(a.activeSelf());
    // Inner says nothing about being active itself; it is inactive in the hierarchy because its
    // parent A is switched off.
    EXPECT_FALSE(a.findChild("Inner")->activeInHierarchy());
    EXPECT_TRUE(root.findChild("C")->activeInHierarchy());

    const auto& switchedOff = *root.find<TestGadget>();
    EXPECT_FALSE(switchedOff.enabled());
    // Only onCreated fills this, so a value here shows that the hook runs for a component that
    // starts disabled too.
    EXPECT_TRUE(switchedOff.seenOnCreated);
    EXPECT_TRUE(root.find<TestGauge>()->enabled());
}

TEST_F(DataSceneSourceTest, OnCreatedSeesEveryFieldAndReferenceAlreadySet) {
    // The gadget comes first and points forward, at an object and a component defined after it.
    content.write("t", R"({"kind": "template", "objects": [{"name": "Root", "children": [
        {"name": "Gadget", "components": [{"type": "TestGadget", "fields": {"count": 7, "label": "ready",
            "target": {"object": "Root/Meter"}, "gauge": {"object": "Root/Meter"}}}]},
        {"name": "Meter", "components": [{"type": "TestGauge", "fields": {"level": 0.25}}]}]}]})");
    SceneObject& root = instantiate("t");
    SceneObject& meter = *root.findChild("Meter");
    auto& gadget = *root.findChild("Gadget")->find<TestGadget>();

    ASSERT_TRUE(gadget.seenOnCreated);
    EXPECT_EQ(gadget.seenOnCreated->count, 7);
    EXPECT_EQ(gadget.seenOnCreated->label, "ready");
    EXPECT_EQ(gadget.seenOnCreated->target, &meter);
    EXPECT_EQ(gadget.seenOnCreated->gauge, meter.find<TestGauge>());
    // The hook reads the level through the reference, so 0.25 shows that the gauge's own fields
    // were set before the gadget's hook ran. An empty reference would give -1, and a gauge not yet
    // filled in would give 0.
    EXPECT_EQ(gadget.seenOnCreated->gaugeLevel, 0.25f);
}

TEST_F(DataSceneSourceTest, EveryKindOfFieldArrives) {
    content.write("props/crate", countedCrateTemplate);
    content.write("t",
                  R"({"kind": "template", "objects": [{"name": "Root", "components": [{"type": "TestGauge"},
        {"type": "TestGadget", "fields": {"armed": true, "count": -4, "mood": 2, "weight": 1.5, "label": "x",
            "extent": [1, 2], "offset": [1, 2, 3], "tint": [0.1, 0.2, 0.3, 0.4], "target": null,
            "gauge": {"object": "Root"}, "spawn": {"template": "props/crate"}, "steps": [3, 1, 2],
            "waypoints": [{"object": "Root/Far"}, {"object": "Root"}], "weights": [0.5, 2]}}],
        "children": [{"name": "Far"}]}]})");
    SceneObject& root = instantiate("t");
    auto& gadget = *root.find<TestGadget>();

    EXPECT_TRUE(gadget.armed);
    EXPECT_EQ(gadget.count, -4);
    // The file gives an enum as its number: Calm is 0, Cross 1 and Sleepy 2.
    EXPECT_EQ(gadget.mood, Mood::Sleepy);
    EXPECT_EQ(gadget.weight, 1.5f);
    EXPECT_EQ(gadget.label, "x");
    EXPECT_EQ(gadget.extent, glm::vec2(1, 2));
    EXPECT_EQ(gadget.offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(gadget.tint, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    // An explicit null is accepted for a reference and leaves it empty.
    EXPECT_FALSE(gadget.target);
    EXPECT_EQ(gadget.gauge.get(), root.find<TestGauge>());
    // A template reference holds the library's own definition, the same pointer that get returns,
    // not an instance of it.
    EXPECT_EQ(gadget.spawn.get(), content.get("props/crate"));
    EXPECT_THAT(gadget.steps, ElementsAre(3, 1, 2));
    // An ASSERT, because the lines below index the list and must not run if it is short.
    ASSERT_EQ(gadget.waypoints.size(), 2u);
    EXPECT_EQ(gadget.waypoints[0].get(), root.findChild("Far"));
    EXPECT_EQ(gadget.waypoints[1].get(), &root);
    ASSERT_TRUE(gadget.weights);
    EXPECT_THAT(*gadget.weights, ElementsAre(0.5f, 2.0f));

    // Each instance gets a list of its own, not one shared with the definition or other instances.
    auto& second = *instantiate("t").find<TestGadget>();
    // Compares the two shared pointers, not the numbers behind them, which are the same in both.
    EXPECT_NE(second.weights, gadget.weights);
}

TEST_F(DataSceneSourceTest, ReferencesStayInsideTheirOwnInstance) {
    content.write("props/crate", countedCrateTemplate);
    content.write("props/stack", R"({"kind": "template", "objects": [{"name": "Stack", "children": [
        {"template": "props/crate", "name": "Low"}, {"template": "props/crate", "name": "High"}]}]})");
    content.write("t", R"({"kind": "template", "objects": [{"name": "Root", "children": [
        {"name": "Watcher", "components": [{"type": "TestGadget", "fields": {
            "target": {"object": "Root/Right/High/Lid"}, "gauge": {"object": "Root/Left/Low"}}}]},
        {"template": "props/stack", "name": "Left"}, {"template": "props/stack", "name": "Right"}]}]})");
    SceneObject& first = instantiate("t");
    SceneObject& second = instantiate("t");

    // Two instances, two stacks and two crates make eight lids. All were defined by the same path,
    // Crate, yet each must point to its own box.
    for (SceneObject* root : {&first, &second})
        for (const char* stack : {"Left", "Right"})
            for (const char* crate : {"Low", "High"}) {
                SceneObject& box = *root->findChild(stack)->findChild(crate);
                auto& lid = *box.findChild("Lid")->find<TestGadget>();
                EXPECT_EQ(lid.target.get(), &box) << stack << "/" << crate;
                EXPECT_EQ(lid.gauge.get(), box.find<TestGauge>()) << stack << "/" << crate;
            }
    auto& watcher = *second.findChild("Watcher")->find<TestGadget>();
    // The path goes through two nested templates by the names given to their instances: Right is a
    // stack and High a crate inside it. The second instance is checked because a reference left
    // pointing into the first would show here.
    EXPECT_EQ(watcher.target.get(), second.findChild("Right")->findChild("High")->findChild("Lid"));
    EXPECT_EQ(watcher.gauge.get(), second.findChild("Left")->findChild("Low")->find<TestGauge>());
}

TEST_F(DataSceneSourceTest, OverridesReplaceOnlyWhatTheyName) {
    content.write("props/crate", countedCrateTemplate);
    // The key Lid uses the name from the crate's own file, although the same override renames that
    // object to Hatch.
    content.write("t", R"({"kind": "scene", "objects": [{"name": "Root", "children": [
        {"name": "Elsewhere"},
        {"template": "props/crate", "name": "Box", "pose": {"position": [0, 5, 0]},
         "overrides": {
            "": {"tag": "Loot", "components": {"TestGauge": {"level": 0.9}}},
            "Lid": {"name": "Hatch", "active": false, "layer": 2, "pose": {"scale": [3, 3, 3]},
                    "components": {"TestGadget": {"target": {"object": "Root/Elsewhere"}}}}},
         "children": [{"name": "Sticker"}]}]}]})");
    SceneObject& root = instantiate("t");
    SceneObject& box = *root.findChild("Box");

    EXPECT_EQ(box.pose.localPosition(), glm::vec3(0, 5, 0));
    EXPECT_EQ(box.tag, "Loot");
    EXPECT_EQ(box.find<TestGauge>()->level, 0.9f);
    // The crate's own children come first, under their new names, and those the instance adds
    // follow.
    EXPECT_THAT(childNames(box), ElementsAre("Hatch", "Sticker"));

    SceneObject& hatch = *box.findChild("Hatch");
    EXPECT_FALSE(hatch.activeSelf());
    EXPECT_EQ(hatch.layer, 2);
    EXPECT_EQ(hatch.pose.localScale(), glm::vec3(3));
    // The override names only target, so the other fields keep the crate's values: fields are
    // merged one by one and the component is not replaced as a whole.
    auto& gadget = *hatch.find<TestGadget>();
    EXPECT_EQ(gadget.target.get(), root.findChild("Elsewhere")); // counted in the outer file
    EXPECT_EQ(gadget.gauge.get(), box.find<TestGauge>());        // kept from the crate
    EXPECT_EQ(gadget.count, 1);

    // The crate itself is untouched for its other users.
    SceneObject& plain = instantiate("props/crate");
    EXPECT_EQ(plain.find<TestGauge>()->level, 0.5f);
    EXPECT_TRUE(plain.findChild("Lid")->activeSelf());
}

// One template serves as the skeleton of several: an instance adds components to its root, whose
// references count in the outer file, switches off components deeper in the copy and seats objects
// of its own there.
TEST_F(DataSceneSourceTest, AnInstanceAddsComponentsToItsRootAndSwitchesOthersOff) {
    content.write("props/crate", countedCrateTemplate);
    content.write("t", R"({"kind": "scene", "objects": [{"name": "Root", "children": [
        {"template": "props/crate", "name": "Box",
         "overrides": {"Lid": {"enabled": {"TestGadget": false}, "children": [{"name": "Rider"}]}},
         "components": [{"type": "TestGadget", "fields": {"target": {"object": "Root/Box/Lid"}, "count": 4}},
                        {"type": "TestGauge", "enabled": false}]}]}]})");
    SceneObject& box = *instantiate("t").findChild("Box");
    SceneObject& lid = *box.findChild("Lid");

    // The lid has no gauge, so both of these sit on the box itself and their order is that of the
    // components on one object.
    std::vector<TestGauge*> gauges = box.findAllInChildren<TestGauge>();
    ASSERT_EQ(gauges.size(), 2u);
    EXPECT_EQ(gauges[0]->level, 0.5f) << "the template's own component comes first";
    EXPECT_TRUE(gauges[0]->enabled());
    EXPECT_FALSE(gauges[1]->enabled());
    // The crate's root has no gadget of its own, so this finds the added one, with count 4. The
    // lid's gadget, with count 1, is a different component.
    TestGadget& added = *box.find<TestGadget>();
    EXPECT_EQ(added.target.get(), &lid);
    EXPECT_EQ(added.count, 4);
    EXPECT_FALSE(lid.find<TestGadget>()->enabled());
    EXPECT_THAT(childNames(lid), ElementsAre("Rider"));

    // A fresh crate shows that nothing the instance added or switched off was written into the
    // shared definition.
    SceneObject& plain = instantiate("props/crate");
    EXPECT_EQ(plain.find<TestGadget>(), nullptr);
    EXPECT_TRUE(plain.findChild("Lid")->find<TestGadget>()->enabled());
    EXPECT_EQ(plain.findChild("Lid")->childCount(), 0u);
}

// Two components of one type on an object: references, button actions and overrides reach the
// second through its index.
TEST_F(DataSceneSourceTest, AnIndexPicksOneOfSeveralComponentsOfAType) {
    // The gadget between the two gauges makes the index meaningful: index 1 is the second gauge,
    // whereas counting all components would give the gadget.
    content.write("props/pair", R"({"kind": "template", "objects": [{"name": "Pair", "components": [
        {"type": "TestGauge", "fields": {"level": 0.25}}, {"type": "TestGadget"},
        {"type": "TestGauge", "fields": {"level": 0.75}}]}]})");
    content.write("t", R"({"kind": "template", "objects": [{"name": "Root", "children": [
        {"template": "props/pair", "overrides": {"": {"components": {"TestGauge[1]": {"level": 0.5}}}}},
        {"name": "Users", "components": [
            {"type": "TestGadget", "fields": {"gauge": {"object": "Root/Pair", "index": 1}}},
            {"type": "TestGadget", "fields": {"gauge": {"object": "Root/Pair", "component": "TestGauge"}}},
            {"type": "Button", "fields": {"onClick": [
                {"object": "Root/Pair", "component": "TestGauge", "index": 1, "method": "fillBy", "argument": 3}]}}
        ]}]}]})");
    SceneObject& root = instantiate("t");
    // The instance gives no name, so it keeps Pair from its template, and the paths in the outer
    // file use that name.
    SceneObject& pair = *root.findChild("Pair");
    std::vector<TestGauge*> gauges = pair.findAllInChildren<TestGauge>();
    ASSERT_EQ(gauges.size(), 2u);
    EXPECT_EQ(gauges[0]->level, 0.25f) << "the override reached only the second";
    EXPECT_EQ(gauges[1]->level, 0.5f);

    std::vector<TestGadget*> users = root.findChild("Users")->findAllInChildren<TestGadget>();
    EXPECT_EQ(users[0]->gauge.get(), gauges[1]);
    EXPECT_EQ(users[1]->gauge.get(), gauges[0]) << "without an index, the first";
    root.findChild("Users")->find<Button>()->click();
    EXPECT_EQ(gauges[0]->fills, 0);
    // An amount of 3 shows that the click reached the second gauge and that the argument from the
    // file came with it.
    EXPECT_EQ(gauges[1]->lastAmount, 3);
}

TEST_F(DataSceneSourceTest, SceneReloadsInstantiateFromMemory) {
    content.write("build", R"({"kind": "build", "scenes": ["scenes/first", "scenes/second"]})");
    content.write("props/crate", countedCrateTemplate);
    content.write("scenes/first", R"({"kind": "scene", "objects": [{"name": "Camera"}]})");
    content.write("scenes/second", R"({"kind": "scene", "objects": [{"name": "Light"},
        {"template": "props/crate"}, {"template": "props/crate", "name": "Other"}]})");

    // Loading index 1 first leaves the first scene unread, so its single parse can be told apart
    // below.
    ASSERT_TRUE(world().loadSceneNow(1)) << testing::PrintToString(content.lines());
    int parses = content.library().parseCount();
    EXPECT_EQ(parses, 3); // the build list, the scene and the crate it nests twice
    // Loads scenes 0, 1, 0, 1, 0, and the line after the loop loads 1 again. Of these six loads
    // only the very first has a file to read.
    for (int reload = 0; reload < 5; ++reload)
        ASSERT_TRUE(world().loadSceneNow(reload % 2));
    ASSERT_TRUE(world().loadSceneNow(1));

    EXPECT_EQ(content.library().parseCount(), parses + 1); // only the first scene, once
    // The light, two crates and a lid in each make five, so nothing from the scenes loaded before
    // may be left over.
    EXPECT_EQ(world().objectCount(), 5u);
    std::vector<std::string> roots;
    for (SceneObject* root : world().roots())
        roots.push_back(root->name);
    EXPECT_THAT(roots, ElementsAre("Light", "Crate", "Other"));
    EXPECT_TRUE(content.lines().empty()) << testing::PrintToString(content.lines());
}

// Here, as the first scene is, and on a thread of its own, as the scene after it is while the first plays.
class SceneResolvedAheadTest : public DataSceneSourceTest,
                               public testing::WithParamInterface<TemplateLibrary::Ahead> {
protected:
    // Takes the content to write into as a parameter, so that a test can put the same files in a
    // second root and compare the two libraries.
    static void writeScenes(TestContent& into, const std::string& secondScene) {
        into.write("build", R"({"kind": "build", "scenes": ["scenes/first", "scenes/second"]})");
        into.write("props/crate", countedCrateTemplate);
        into.write("scenes/first", R"({"kind": "scene", "objects": [{"name": "Camera"}]})");
        into.write("scenes/second", secondScene);
    }
};

TEST_P(SceneResolvedAheadTest, BuildsTheSameObjectsFromOneParse) {
    writeScenes(content, R"({"kind": "scene", "objects": [{"name": "Light"},
        {"template": "props/crate"}, {"template": "props/crate", "name": "Other"}]})");
    // Scene 1 is prepared here but built only after scene 0 has been loaded, so the prepared
    // result has to survive another load in between.
    source.resolveAhead(1, GetParam());
    ASSERT_TRUE(world().loadSceneNow(0)) << testing::PrintToString(content.lines());
    // The library answers while the thread may still run: it waits for it.
    EXPECT_NE(content.get("props/crate"), nullptr);
    ASSERT_TRUE(world().loadSceneNow(1)) << testing::PrintToString(content.lines());

    std::vector<std::string> roots;
    for (SceneObject* root : world().roots())
        roots.push_back(root->name);
    EXPECT_THAT(roots, ElementsAre("Light", "Crate", "Other"));
    // A fifth parse would mean that something resolved ahead was read again when the scene was
    // built.
    EXPECT_EQ(content.library().parseCount(), 4); // the build list, both scenes and the crate
    EXPECT_TRUE(content.lines().empty()) << testing::PrintToString(content.lines());
}

TEST_P(SceneResolvedAheadTest, ReportsWhatIsWrongOnlyAsTheSceneIsBuilt) {
    // Holds two separate faults, a layer that is not a number and a template with no file, so the
    // comparison at the end covers more than one kind of problem.
    const std::string brokenScene = R"({"kind": "scene", "objects": [{"name": "Light"},
        {"template": "props/crate", "overrides": {"Lid": {"layer": "top"}}}, {"template": "props/missing"}]})";
    writeScenes(content, brokenScene);
    source.resolveAhead(1, GetParam());
    // Waits until resolving has finished. Without this, empty lines below could merely mean that
    // the thread had not reached the faults yet.
    content.library().awaitAhead();
    EXPECT_TRUE(content.lines().empty()) << testing::PrintToString(content.lines());
    // Building a different scene must not bring out the problems held back for scene 1.
    ASSERT_TRUE(world().loadSceneNow(0));
    EXPECT_TRUE(content.lines().empty()) << testing::PrintToString(content.lines());

    EXPECT_FALSE(world().loadSceneNow(1));
    const std::vector<std::string> reported = content.lines();
    // Guards the comparison below, which two empty lists would also pass.
    EXPECT_FALSE(reported.empty());
    // The same lines, once each, as a scene resolved when it is built gives.
    TestContent onDemand;
    writeScenes(onDemand, brokenScene);
    // Asking for the scene is what makes this library resolve it and report; a scene with problems
    // comes back as null.
    EXPECT_EQ(onDemand.get("scenes/second"), nullptr);
    // Compares the lists whole, so order and repeats count as well as the text.
    EXPECT_EQ(reported, onDemand.lines());
}

// Runs both tests above once for each value, four cases in all.
INSTANTIATE_TEST_SUITE_P(Resolving, SceneResolvedAheadTest,
                         testing::Values(TemplateLibrary::Ahead::Here, TemplateLibrary::Ahead::OnOwnThread),
                         [](const auto& info) {
                             // Gives the cases readable names in place of GoogleTest's default
                             // numbers; such names may hold only letters, digits and underscores.
                             return info.param == TemplateLibrary::Ahead::Here ? "Here" : "OnItsOwnThread";
                         });

TEST_F(DataSceneSourceTest, SceneThatCannotBeBuiltIsReported) {
    content.write("build", R"({"kind": "build", "scenes": ["props/crate", "scenes/broken"]})");
    content.write("props/crate", countedCrateTemplate);
    content.write("scenes/broken", R"({"kind": "scene", "objects": [{"name": "X", "layer": "top"}]})");

    // Three different failures: index 0 names a readable file of the wrong kind, index 1 a scene
    // with a bad field, and index 2 lies past the end of a list of two.
    EXPECT_FALSE(world().loadSceneNow(0));
    EXPECT_FALSE(world().loadSceneNow(1));
    EXPECT_FALSE(world().loadSceneNow(2));
    // One line per failed load, in the order of the loads; a problem in a field names the object
    // and the field after the file.
    EXPECT_THAT(content.lines(), ElementsAre("props/crate.json: is a template, not a scene",
                                             "scenes/broken.json: X: layer: expected a whole number in range",
                                             "build.json: there is no scene with build index 2"));
    // A load that fails must leave no partly built objects in the world.
    EXPECT_EQ(world().objectCount(), 0u);
}

} // namespace
} // namespace engine::data_test
