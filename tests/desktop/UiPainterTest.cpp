/*
 * Checks what the painter puts in the overlay mesh for small sets of widgets: their order, which
 * are left out, how far a slider fills, and how text is drawn. Each test builds widgets in a test
 * world, paints them, and reads the mesh back, mostly as runs of equal vertex colour. Shapes
 * therefore need different colours to be told apart. The tests that draw text skip when the font
 * did not load.
 */
#include "desktop/UiPainter.h"
#include "desktop/OverlayMesh.h"
#include "desktop/TextRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using desktop::OverlayMesh;
using engine::SceneObject;

// Two shapes of one colour painted in a row would merge into a single run.
const glm::vec4 red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1},
    white{1, 1, 1, 1};

class UiPainterTest : public ::testing::Test {
protected:
    // Without a parent the widget becomes a root; the size is set here and the rest of the
    // rectangle keeps its defaults.
    SceneObject& widget(const std::string& name, glm::vec2 size, SceneObject* parent = nullptr) {
        SceneObject& object = test.world().createObject(name, parent);
        object.addComponent<engine::UiRect>()->size = size;
        return object;
    }
    engine::Image& image(SceneObject& object, glm::vec4 color) {
        auto* added = object.addComponent<engine::Image>();
        added->color = color;
        return *added;
    }

    // The colours of the shapes in the order they were painted, one entry per run of equal colour.
    std::vector<glm::vec4> paintedColours() {
        // Emptied first, so a second call within a test does not count the shapes of the first.
        mesh.clear();
        painter.paint(test.world(), mesh);
        std::vector<glm::vec4> runs;
        for (const auto& vertex : mesh.vertices())
            if (runs.empty() || runs.back() != vertex.color)
                runs.push_back(vertex.color);
        return runs;
    }

    testing_support::TestWorld test;
    desktop::TextRenderer text;
    // Built from the text renderer, which must stay declared before it because members are
    // initialised in order of declaration.
    desktop::UiPainter painter{text};
    OverlayMesh mesh;
};

TEST_F(UiPainterTest, PaintsParentsBeforeChildrenAndRootsInOrder) {
    SceneObject& panel = widget("Panel", {800, 800});
    image(panel, red);
    image(widget("Child", {100, 100}, &panel), green);
    image(widget("Later", {100, 100}), blue);
    // The child comes before the later root, so painting finishes one root's whole tree before it
    // starts the next.
    EXPECT_EQ(paintedColours(), (std::vector{red, green, blue}));
}

TEST_F(UiPainterTest, OnlyActiveWidgetsArePainted) {
    SceneObject& hidden = widget("Hidden", {100, 100});
    image(widget("Under", {100, 100}, &hidden), green);
    // The child's own active flag is left alone: switching off the parent must hide everything
    // under it.
    hidden.setActive(false);
    // Here the object stays active and just its image component is disabled, which must hide the
    // shape as well.
    image(widget("Disabled", {100, 100}), red).setEnabled(false);
    image(widget("Shown", {100, 100}), blue);
    EXPECT_EQ(paintedColours(), std::vector{blue});
}

TEST_F(UiPainterTest, ASliderFillsFromTheLeftByItsFraction) {
    SceneObject& bar = widget("Bar", {400, 40});
    auto* slider = bar.addComponent<engine::Slider>();
    slider->minValue = 10.0f;
    slider->maxValue = 20.0f;
    slider->fillColor = green;
    slider->backgroundColor = grey;
    // (12.5 - 10) / (20 - 10) = 0.25, and a quarter of the 400 wide bar is 100.
    slider->setValue(12.5f);
    ASSERT_EQ(paintedColours(), (std::vector{grey, green}));
    // The bar sits in the middle of the canvas, so its left edge is half its width from the
    // centre. The search starts there, so a missing fill would fail the comparison.
    float left = engine::UiRect::canvasSize.x / 2.0f - 200.0f, fillRight = left;
    for (const auto& vertex : mesh.vertices())
        if (vertex.color == green)
            fillRight = std::max(fillRight, vertex.position.x);
    EXPECT_FLOAT_EQ(fillRight, left + 100.0f);

    slider->setValue(10.0f);
    EXPECT_EQ(paintedColours(), std::vector{grey}) << "an empty bar has no fill";
}

TEST_F(UiPainterTest, TextGoesOverTheImageOfItsObject) {
    if (!text.loaded())
        GTEST_SKIP() << text.error();
    SceneObject& button = widget("Button", {300, 120});
    auto* label = button.addComponent<engine::Text>();
    label->text = "PLAY";
    label->color = white;
    // The image is added after the text on purpose: the order of painting must not follow the
    // order of the components.
    image(button, red);
    EXPECT_EQ(paintedColours(), (std::vector{red, desktop::TextRenderer::outlineColor(white), white}));
}

// The level flow sets "LEVEl 2"; the label's style draws it in capitals and leaves the text be.
TEST_F(UiPainterTest, AnAllCapsTextDrawsCapitalsOfTheTextItKeeps) {
    if (!text.loaded())
        GTEST_SKIP() << text.error();
    auto* label = widget("Label", {600, 100}).addComponent<engine::Text>();
    label->text = "LEVEl 2";
    label->allCaps = true;
    OverlayMesh capitals;
    // The expected glyphs are laid out at another place, which does no harm because only texture
    // coordinates are compared.
    text.addCentred(capitals, "LEVEL 2", {0, 0}, {600, 100}, label->fontSize, label->color);
    mesh.clear();
    painter.paint(test.world(), mesh);
    ASSERT_EQ(mesh.vertices().size(), capitals.vertices().size());
    // Texture coordinates say which glyph each quad shows, so equal ones mean that the same
    // capitals were drawn.
    for (size_t i = 0; i < mesh.vertices().size(); ++i)
        EXPECT_EQ(mesh.vertices()[i].uv, capitals.vertices()[i].uv) << "vertex " << i;
    // Painting must capitalise a copy, since other code may still read the label's text.
    EXPECT_EQ(label->text, "LEVEl 2");
}

} // namespace
