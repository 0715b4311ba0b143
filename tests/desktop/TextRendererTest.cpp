/*
 * Checks how text is measured, wrapped and turned into quads in an overlay mesh, and that its rim
 * keeps it readable on different backgrounds. The fixture loads a renderer with the default font
 * and skips its tests where that font is not installed. The mesh tests read back vertex counts,
 * positions and colours, and depend on the order of drawing: six vertices a quad, eight rim quads,
 * then the glyph itself. A last test gives the renderer a font path that does not exist.
 */
#include "desktop/TextRenderer.h"
#include "desktop/OverlayMesh.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using desktop::OverlayMesh;
using desktop::TextRenderer;

class TextRendererTest : public ::testing::Test {
protected:
    // A font that is absent skips the test, but one that is present and does not load fails it.
    // Either way the test body does not run.
    void SetUp() override {
        if (!std::filesystem::exists(TextRenderer::defaultFontPath))
            GTEST_SKIP() << "the UI font is not installed (package fonts-dejavu-core)";
        ASSERT_TRUE(text.loaded()) << text.error();
    }

    // Each glyph is drawn over eight copies of its rim.
    static size_t glyphQuads(const OverlayMesh& mesh) { return mesh.vertices().size() / 6 / 9; }

    TextRenderer text;
};

TEST_F(TextRendererTest, CentresALineInItsRectangle) {
    OverlayMesh mesh(text.solidUv());
    text.addCentred(mesh, "Knockabout", {100, 300}, {900, 500}, 60.0f, {1, 1, 1, 1});
    // Ten letters of nine quads with six vertices each make 540 vertices.
    ASSERT_EQ(glyphQuads(mesh), 10u);
    // The bounds start inside out, so the first vertex replaces both.
    glm::vec2 low(1e9f), high(-1e9f);
    for (const auto& vertex : mesh.vertices()) {
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
    }
    EXPECT_NEAR((low.x + high.x) / 2.0f, 500.0f, 3.0f);
    EXPECT_NEAR((low.y + high.y) / 2.0f, 400.0f, 60.0f * 0.2f);
    EXPECT_NEAR(high.y - low.y, 60.0f * 0.7f, 60.0f * 0.2f); // ascenders, no descenders
    // The rim and the side bearings make the drawn width differ from the measured one, hence the 9
    // units of tolerance.
    EXPECT_NEAR(high.x - low.x, text.lineWidth("Knockabout", 60.0f), 60.0f * 0.15f);
}

TEST_F(TextRendererTest, SizesScaleWithTheFontSize) {
    // Holds only if widths are not rounded to whole pixels for each glyph.
    EXPECT_FLOAT_EQ(text.lineWidth("LEVEL 12", 96.0f), 2.0f * text.lineWidth("LEVEL 12", 48.0f));
    EXPECT_FLOAT_EQ(text.lineHeight(96.0f), 2.0f * text.lineHeight(48.0f));
    EXPECT_GT(text.lineWidth("WWW", 48.0f), text.lineWidth("iii", 48.0f));
}

TEST_F(TextRendererTest, WrapsAtSpacesToFitAndAtLineBreaks) {
    // The extra unit keeps float rounding from splitting "one two", while a third word still does
    // not fit.
    float width = text.lineWidth("one two", 40.0f) + 1.0f;
    auto lines = text.wrap("one two three four", width, 40.0f);
    ASSERT_GE(lines.size(), 2u);
    for (const auto& line : lines)
        EXPECT_LE(text.lineWidth(line, 40.0f), width) << line;
    EXPECT_EQ(lines.front(), "one two");
    // A word wider than the limit stays whole on a line of its own; it is neither cut nor dropped.
    EXPECT_EQ(text.wrap("unbreakable", 5.0f, 40.0f), std::vector<std::string>{"unbreakable"});
    EXPECT_EQ(text.wrap("a\nb", 1000.0f, 40.0f), (std::vector<std::string>{"a", "b"}));
}

TEST_F(TextRendererTest, DrawsLatinOneAndMarksWhatItCannot) {
    OverlayMesh mesh;
    text.addCentred(mesh, "caf\xc3\xa9", {0, 0}, {1000, 100}, 40.0f, {1, 1, 1, 1});
    // The accented letter takes two bytes in UTF-8 but must count as one glyph, so 4 and not 5.
    EXPECT_EQ(glyphQuads(mesh), 4u);
    // Six bytes hold two characters the font atlas lacks, and each becomes one question mark, not
    // one per byte.
    EXPECT_FLOAT_EQ(text.lineWidth("\xe6\x97\xa5\xe6\x9c\xac", 40.0f), text.lineWidth("??", 40.0f));
}

TEST_F(TextRendererTest, TheAtlasCornerIsWhiteForSolidShapes) {
    ASSERT_EQ(text.atlas().size(), static_cast<size_t>(TextRenderer::atlasSize) * TextRenderer::atlasSize);
    // Solid shapes sample this texel at full coverage, so they can share the text's texture.
    EXPECT_EQ(text.atlas()[0], 255);
    EXPECT_LT(text.solidUv().x * TextRenderer::atlasSize, 1.0f);
}

// WCAG's contrast ratio of two colours of sRGB channels.
float contrast(glm::vec3 a, glm::vec3 b) {
    auto luminance = [](glm::vec3 c) {
        auto linear = [](float v) {
            return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
        };
        // The weights add up to 1, so white has luminance 1 and black 0.
        return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
    };
    float x = luminance(a), y = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. White against
    // black gives 1.05 / 0.05 = 21.
    return (std::max(x, y) + 0.05f) / (std::min(x, y) + 0.05f);
}

// Whatever lies behind, every glyph is bordered by its rim laid over that background.
TEST_F(TextRendererTest, TheRimSetsTextOffAtLeastFourAndAHalfToOneOnAnyBackground) {
    const glm::vec3 backgrounds[] = {
        {1, 1, 1}, {0, 0, 0}, {0.8f, 0.78f, 0.72f}, {0.55f, 0.75f, 0.95f}, {0.5f, 0.5f, 0.5f}};
    // The mid grey is the tightest case: its luminance is about 0.21, giving about 5.3 against
    // black but only 4.0 against white, so just a dark rim can pass.
    const glm::vec4 inks[] = {{1, 1, 1, 1},
                              {1, 0.85f, 0.2f, 1},
                              {0.85f, 1, 0.85f, 1},
                              {0.12f, 0.13f, 0.2f, 1},
                              {0.5f, 0.5f, 0.5f, 1}};
    for (glm::vec4 ink : inks) {
        glm::vec4 rim = TextRenderer::outlineColor(ink);
        for (glm::vec3 background : backgrounds) {
            // Blends the rim over the background by its alpha, since a translucent rim lets some
            // of it through.
            glm::vec3 border = glm::mix(background, glm::vec3(rim), rim.a);
            EXPECT_GE(contrast(glm::vec3(ink), border), 4.5f)
                << "ink " << ink.r << " " << ink.g << " " << ink.b << " on " << background.r << " "
                << background.g << " " << background.b;
        }
    }
    OverlayMesh mesh;
    text.addCentred(mesh, "A", {0, 0}, {100, 100}, 60.0f, inks[0]);
    ASSERT_EQ(mesh.vertices().size(), 9u * 6u);
    EXPECT_EQ(mesh.vertices().front().color, TextRenderer::outlineColor(inks[0])) << "the rim goes under";
    EXPECT_EQ(mesh.vertices().back().color, inks[0]);
    // Vertex 48 starts the glyph's own quad, so this compares the same corner of the first rim
    // copy and the glyph. At size 60 the reach is 3; 2.9 leaves room for rounding.
    EXPECT_GE(glm::distance(mesh.vertices()[0].position, mesh.vertices()[8 * 6].position), 2.9f)
        << "the rim reaches 5 % of the font size past the glyph";
}

TEST(TextRendererMissingFontTest, SaysWhichFontAndPackageAndDrawsNothing) {
    TextRenderer missing("/nonexistent/NoSuchFont.ttf");
    EXPECT_FALSE(missing.loaded());
    EXPECT_NE(missing.error().find("/nonexistent/NoSuchFont.ttf"), std::string::npos);
    EXPECT_NE(missing.error().find("fonts-dejavu-core"), std::string::npos);
    OverlayMesh mesh;
    // Drawing and measuring must stay harmless after a failed load, as callers may do both without
    // asking loaded() first.
    missing.addCentred(mesh, "hello", {0, 0}, {100, 100}, 40.0f, {1, 1, 1, 1});
    EXPECT_TRUE(mesh.vertices().empty());
    EXPECT_EQ(missing.lineWidth("hello", 40.0f), 0.0f);
}

} // namespace
