/*
 * Checks how lists of plain records in template data become component fields. Each test writes a
 * JSON template into test content and asks for it by name; a good one is instantiated and its
 * fields read back, a bad one must give null and leave its messages in the content's lines.
 */
#include "app/GameTypes.h"
#include "engine/Host.h"
#include "engine/SceneObject.h"
#include "engine/data/DataSceneSource.h"
#include "engine/data/DataTestSupport.h"
#include "props/AutoRotater.h"
#include "props/ObjectFollower.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::SceneObject;

// Plain records in data: members by name, references into the same instance, defaults for the rest.
class PropRecordsTest : public ::testing::Test {
protected:
    PropRecordsTest() { app::registerGameTypes(); }

    // Order matters: the source is built on the content's library and the world on the source, and
    // they are destroyed in reverse.
    engine::data_test::TestContent content;
    engine::DataSceneSource source{content.library()};
    testing_support::TestWorld test{&source};
};

TEST_F(PropRecordsTest, RecordsTakeTheirNamedMembersAndKeepDefaultsForTheRest) {
    content.write("t", R"({"kind": "template", "objects": [{"name": "Mill", "components": [
        {"type": "AutoRotater", "fields": {"RotateObjcets": [
            {"ObjectToSpin": {"object": "Mill/Blades"}, "ObjectSpinSpeed": [0, 0, 2], "ScaledTime": true},
            {"ObjectSpinSpeed": [1, 0, 0]}]}},
        {"type": "ObjectFollower", "fields": {"ObjectToFollow": [{"Point": {"object": "Mill"}, "Offset": [0, 1, 0]}]}}],
        "children": [{"name": "Blades"}]}]})");
    const engine::Template* parsed = content.get("t");
    ASSERT_NE(parsed, nullptr) << testing::PrintToString(content.lines());
    // Two instances of one template, so a reference resolved into the wrong copy would show up.
    SceneObject* first = test.world().instantiate(*parsed);
    SceneObject* second = test.world().instantiate(*parsed);

    const auto& spins = second->find<game::AutoRotater>()->RotateObjcets;
    ASSERT_EQ(spins.size(), 2u);
    EXPECT_EQ(spins[0].ObjectToSpin.get(), second->findChild("Blades"))
        << "the reference stays in its own instance";
    EXPECT_EQ(spins[0].ObjectSpinSpeed, glm::vec3(0.0f, 0.0f, 2.0f));
    EXPECT_TRUE(spins[0].ScaledTime);
    // The second record names just its speed, so its reference stays empty and its flag false.
    EXPECT_FALSE(spins[1].ObjectToSpin);
    EXPECT_FALSE(spins[1].ScaledTime);
    const auto& followed = first->find<game::ObjectFollower>()->ObjectToFollow;
    ASSERT_EQ(followed.size(), 1u);
    EXPECT_EQ(followed[0].Point.get(), first);
    EXPECT_EQ(followed[0].Offset, glm::vec3(0.0f, 1.0f, 0.0f));
}

TEST_F(PropRecordsTest, AMisspeltOrMistypedMemberIsReportedWithItsField) {
    content.write("t", R"({"kind": "template", "objects": [{"name": "Mill", "components": [
        {"type": "AutoRotater", "fields": {"RotateObjcets": [{"ObjectSpinSped": [0, 0, 2]}]}},
        {"type": "ObjectFollower", "fields": {"ObjectToFollow": [{"Offset": [0, 1]}]}}]}]})");
    // One bad field rejects the whole template, yet both faults are listed: reading goes on after
    // the misspelt member and reaches the two-number offset.
    EXPECT_EQ(content.get("t"), nullptr);
    EXPECT_THAT(
        content.lines(),
        testing::ElementsAre("t.json: Mill: AutoRotater: RotateObjcets: unknown member \"ObjectSpinSped\"",
                             "t.json: Mill: ObjectFollower: ObjectToFollow: expected an array of 3 numbers"));
}

} // namespace
