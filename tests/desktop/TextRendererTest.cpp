#include "desktop/TextRenderer.h"
#include "desktop/OverlayMesh.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using desktop::OverlayMesh;
using desktop::TextRenderer;

class TextRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(TextRenderer::defaultFontPath))
            GTEST_SKIP() << "the UI font is not installed (package fonts-dejavu-core)";
        ASSERT_TRUE(text.loaded()) << text.error();
    }

    static size_t glyphQuads(const OverlayMesh& mesh) { return mesh.vertices().size() / 6; }

    TextRenderer text;
};

TEST_F(TextRendererTest, CentresALineInItsRectangle) {
    OverlayMesh mesh(text.solidUv());
    text.addCentred(mesh, "Knockabout", {100, 300}, {900, 500}, 60.0f, {1, 1, 1, 1});
    ASSERT_EQ(glyphQuads(mesh), 10u);
    glm::vec2 low(1e9f), high(-1e9f);
    for (const auto& vertex : mesh.vertices()) {
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
    }
    EXPECT_NEAR((low.x + high.x) / 2.0f, 500.0f, 3.0f);
    EXPECT_NEAR((low.y + high.y) / 2.0f, 400.0f, 60.0f * 0.2f);
    EXPECT_NEAR(high.y - low.y, 60.0f * 0.7f, 60.0f * 0.2f); // ascenders, no descenders
    EXPECT_NEAR(high.x - low.x, text.lineWidth("Knockabout", 60.0f), 60.0f * 0.15f);
}

TEST_F(TextRendererTest, SizesScaleWithTheFontSize) {
    EXPECT_FLOAT_EQ(text.lineWidth("LEVEL 12", 96.0f), 2.0f * text.lineWidth("LEVEL 12", 48.0f));
    EXPECT_FLOAT_EQ(text.lineHeight(96.0f), 2.0f * text.lineHeight(48.0f));
    EXPECT_GT(text.lineWidth("WWW", 48.0f), text.lineWidth("iii", 48.0f));
}

TEST_F(TextRendererTest, WrapsAtSpacesToFitAndAtLineBreaks) {
    float width = text.lineWidth("one two", 40.0f) + 1.0f;
    auto lines = text.wrap("one two three four", width, 40.0f);
    ASSERT_GE(lines.size(), 2u);
    for (const auto& line : lines)
        EXPECT_LE(text.lineWidth(line, 40.0f), width) << line;
    EXPECT_EQ(lines.front(), "one two");
    EXPECT_EQ(text.wrap("unbreakable", 5.0f, 40.0f), std::vector<std::string>{"unbreakable"});
    EXPECT_EQ(text.wrap("a\nb", 1000.0f, 40.0f), (std::vector<std::string>{"a", "b"}));
}

TEST_F(TextRendererTest, DrawsLatinOneAndMarksWhatItCannot) {
    OverlayMesh mesh;
    text.addCentred(mesh, "caf\xc3\xa9", {0, 0}, {1000, 100}, 40.0f, {1, 1, 1, 1});
    EXPECT_EQ(glyphQuads(mesh), 4u);
    EXPECT_FLOAT_EQ(text.lineWidth("\xe6\x97\xa5\xe6\x9c\xac", 40.0f), text.lineWidth("??", 40.0f));
}

TEST_F(TextRendererTest, TheAtlasCornerIsWhiteForSolidShapes) {
    ASSERT_EQ(text.atlas().size(), static_cast<size_t>(TextRenderer::atlasSize) * TextRenderer::atlasSize);
    EXPECT_EQ(text.atlas()[0], 255);
    EXPECT_LT(text.solidUv().x * TextRenderer::atlasSize, 1.0f);
}

TEST(TextRendererMissingFontTest, SaysWhichFontAndPackageAndDrawsNothing) {
    TextRenderer missing("/nonexistent/NoSuchFont.ttf");
    EXPECT_FALSE(missing.loaded());
    EXPECT_NE(missing.error().find("/nonexistent/NoSuchFont.ttf"), std::string::npos);
    EXPECT_NE(missing.error().find("fonts-dejavu-core"), std::string::npos);
    OverlayMesh mesh;
    missing.addCentred(mesh, "hello", {0, 0}, {100, 100}, 40.0f, {1, 1, 1, 1});
    EXPECT_TRUE(mesh.vertices().empty());
    EXPECT_EQ(missing.lineWidth("hello", 40.0f), 0.0f);
}

} // namespace
