/*
 * Checks the engine's widget components from the data side: they must be registered by name with a
 * fixed list of fields, and a JSON template must be able to fill those fields. The first part
 * looks types up in the shared TypeRegistry. The second writes a template through TestContent,
 * parses it, instantiates it in a TestWorld and reads the components that result, down to a button
 * click that reaches a component on a sibling object.
 */
#include "engine/data/EngineTypes.h"

#include "engine/data/DataSceneSource.h"
#include "engine/data/DataTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine::data_test {
namespace {

using testing::ElementsAre;

struct TypeCase {
    // The type name as data files write it; it also becomes the suffix of the test's name.
    const char* name;
    std::type_index cppType;
    // Compared as a whole list, so the order of registration counts as well as the names.
    std::vector<std::string> fields;
};

class EngineTypeTest : public testing::TestWithParam<TypeCase> {};

TEST_P(EngineTypeTest, IsRegisteredWithItsFieldsEvenWhenRegisteredAgain) {
    registerEngineTypes();
    // The registry is shared by the whole program, so registering again must not add the fields a
    // second time.
    registerEngineTypes();
    const ComponentType* type = TypeRegistry::instance().find(GetParam().name);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->cppType(), GetParam().cppType);
    EXPECT_EQ(type->fieldNames(), GetParam().fields);
}

INSTANTIATE_TEST_SUITE_P(
    Widgets, EngineTypeTest,
    testing::Values(
        TypeCase{
            "UiRect", typeid(UiRect), {"anchor", "anchoredPosition", "size", "stretch", "keepsToSafeArea"}},
        TypeCase{"Text", typeid(Text), {"text", "fontSize", "color", "allCaps"}},
        TypeCase{"Image", typeid(Image), {"color", "icon", "raycastTarget"}},
        TypeCase{"Slider", typeid(Slider), {"minValue", "maxValue", "value", "fillColor", "backgroundColor"}},
        TypeCase{"Button", typeid(Button), {"onClick", "interactable"}}),
    [](const auto& info) { return std::string(info.param.name); });

class EngineTypesFromDataTest : public testing::Test {
protected:
    TestContent content;
    // Declared between content and test because it reads from the one and is pointed to by the
    // other; members are built in this order and torn down in reverse.
    DataSceneSource source{content.library()};
    testing_support::TestWorld test{&source};
};

TEST_F(EngineTypesFromDataTest, WidgetsTakeTheirFieldsFromData) {
    content.write("ui", R"({"kind": "template", "objects": [{"name": "Panel", "components": [
        {"type": "UiRect", "fields": {"anchor": [0, 1], "anchoredPosition": [10, -20], "size": [300, 80]}},
        {"type": "Text", "fields": {"text": "Level 3", "fontSize": 64, "color": [1, 0, 0, 1]}},
        {"type": "Slider", "fields": {"minValue": 1, "maxValue": 5, "value": 2, "fillColor": [0, 1, 0, 1]}}]}]})");
    const Template* parsed = content.get("ui");
    ASSERT_NE(parsed, nullptr) << testing::PrintToString(content.lines());
    SceneObject& panel = *test.world().instantiate(*parsed);

    const UiRect& rect = *panel.find<UiRect>();
    EXPECT_EQ(rect.anchor, glm::vec2(0, 1));
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(10, -20));
    EXPECT_EQ(rect.size, glm::vec2(300, 80));
    const Text& text = *panel.find<Text>();
    EXPECT_EQ(text.text, "Level 3");
    EXPECT_EQ(text.fontSize, 64.0f);
    EXPECT_EQ(text.color, glm::vec4(1, 0, 0, 1));
    const Slider& slider = *panel.find<Slider>();
    // Value 2 in the range 1 to 5 lies at (2 - 1) / (5 - 1) = 0.25, which a float holds exactly.
    EXPECT_EQ(slider.fraction(), 0.25f);
    EXPECT_EQ(slider.fillColor, glm::vec4(0, 1, 0, 1));
    // The data leaves this field out, so it must keep what a default-built Slider has.
    EXPECT_EQ(slider.backgroundColor, Slider().backgroundColor);
}

TEST_F(EngineTypesFromDataTest, ButtonFromDataCallsItsActionsInOrder) {
    content.write("ui", R"({"kind": "template", "objects": [{"name": "Screen", "children": [
        {"name": "Play", "components": [{"type": "UiRect"}, {"type": "Button", "fields": {"onClick": [
            {"object": "Screen/Meter", "component": "TestGauge", "method": "fill"},
            {"object": "Screen/Meter", "component": "TestGauge", "method": "fillBy", "argument": 3}]}}]},
        {"name": "Meter", "components": [{"type": "TestGauge"}]}]}]})");
    const Template* parsed = content.get("ui");
    ASSERT_NE(parsed, nullptr) << testing::PrintToString(content.lines());
    SceneObject& screen = *test.world().instantiate(*parsed);
    Button& button = *screen.findChild("Play")->find<Button>();
    TestGauge& gauge = *screen.findChild("Meter")->find<TestGauge>();

    ASSERT_EQ(button.onClick.size(), 2u);
    EXPECT_EQ(button.onClick[0].target.get(), &gauge);
    button.click();
    // Two actions, one fill each. The 3 is the second action's argument, so it shows in lastAmount
    // and not in this count.
    EXPECT_EQ(gauge.fills, 2);
    EXPECT_EQ(gauge.lastAmount, 3);
}

} // namespace
} // namespace engine::data_test
