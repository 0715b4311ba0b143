/*
 * Draws icons by name into a mesh and judges them by geometry alone, without a renderer. A point
 * counts as drawn if one of the mesh's triangles holds it, and sampling a grid of such points
 * gives the share of a rectangle that an icon fills. Bounds, share and a few telling points then
 * pin down each shape, while names the library does not know must give a plain rectangle.
 */
#include "desktop/IconShapes.h"
#include "desktop/OverlayMesh.h"

#include <gtest/gtest.h>

namespace {

using desktop::IconShapes;
using desktop::OverlayMesh;

// Takes the side of each edge on which p lies: p is outside only when the signs are mixed. This
// works for either winding, and a point on an edge, where a value is 0, counts as inside.
bool inside(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    auto side = [](glm::vec2 u, glm::vec2 v, glm::vec2 w) {
        return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x);
    };
    float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    bool negative = d1 < 0 || d2 < 0 || d3<0, positive = d1> 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

// Reads the vertices in threes as separate triangles. Writing the bound as i + 2 < size keeps an
// empty mesh from wrapping the unsigned size below zero.
bool covered(const OverlayMesh& mesh, glm::vec2 point) {
    const auto& v = mesh.vertices();
    for (size_t i = 0; i + 2 < v.size(); i += 3)
        if (inside(point, v[i].position, v[i + 1].position, v[i + 2].position))
            return true;
    return false;
}

// The share of a grid of points across the rectangle that the mesh covers.
float coverage(const OverlayMesh& mesh, glm::vec2 min, glm::vec2 max) {
    // Samples sit at the centres of 40 x 40 cells, so none falls on the rectangle's border; across
    // a width of 10 the first is at 0.125.
    int hits = 0, total = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x, ++total)
            hits += covered(mesh, min + (max - min) * glm::vec2((x + 0.5f) / 40.0f, (y + 0.5f) / 40.0f));
    return static_cast<float>(hits) / static_cast<float>(total);
}

const glm::vec4 iconRed{1, 0, 0, 1};

class IconShapesNamedTest : public ::testing::TestWithParam<std::string> {};

// Drawn into a wide rectangle: every icon stays inside it, the ones that keep their proportions
// inside the centred square, and each is a shape of its own rather than the full rectangle.
TEST_P(IconShapesNamedTest, DrawsAShapeOfItsOwnInsideItsPlace) {
    const glm::vec2 min{100, 50}, max{500, 250};
    OverlayMesh mesh;
    IconShapes::add(mesh, GetParam(), min, max, iconRed);
    ASSERT_TRUE(IconShapes::knows(GetParam()));
    // These three stretch to the full 400 x 200 rectangle. The others must stay in its centred 200
    // x 200 square, x from 200 to 400.
    bool fillsRect = GetParam() == "circle" || GetParam() == "ring" || GetParam() == "rounded";
    glm::vec2 low = fillsRect ? min : glm::vec2(200, 50), high = fillsRect ? max : glm::vec2(400, 250);
    for (const auto& vertex : mesh.vertices()) {
        EXPECT_GE(vertex.position.x, low.x - 0.5f);
        EXPECT_LE(vertex.position.x, high.x + 0.5f);
        EXPECT_GE(vertex.position.y, low.y - 0.5f);
        EXPECT_LE(vertex.position.y, high.y + 0.5f);
        EXPECT_EQ(vertex.color, iconRed);
    }
    float share = coverage(mesh, low, high);
    // Of 1600 samples at least 129 must be covered and at least 9 left bare, so neither a sliver
    // nor a full rectangle passes.
    EXPECT_GT(share, 0.08f);
    EXPECT_LT(share, 0.995f);
}

INSTANTIATE_TEST_SUITE_P(Icons, IconShapesNamedTest,
                         ::testing::Values("circle", "ring", "rounded", "arrow", "arrowdown", "arrowleft",
                                           "arrowright", "star", "hand", "heart", "check", "cross", "lock",
                                           "play", "pause", "speaker", "gear", "gun", "pistol", "shotgun",
                                           "ak47", "m416", "cannon", "bow", "slingshot", "shuriken", "web",
                                           "knife", "rope", "vibration", "shield"));

TEST(IconShapesTest, UnknownAndEmptyNamesDrawThePlainRectangle) {
    for (const char* name : {"", "unicorn"}) {
        OverlayMesh mesh;
        IconShapes::add(mesh, name, {0, 0}, {10, 20}, iconRed);
        EXPECT_FALSE(IconShapes::knows(name));
        // Two triangles make the rectangle.
        EXPECT_EQ(mesh.vertices().size(), 6u) << name;
        EXPECT_EQ(coverage(mesh, {0, 0}, {10, 20}), 1.0f) << name;
    }
}

TEST(IconShapesTest, ShapesAreWhereTheirNamesSay) {
    OverlayMesh circle, ring, arrow, arrowDown;
    IconShapes::add(circle, "circle", {0, 0}, {100, 100}, iconRed);
    EXPECT_TRUE(covered(circle, {50, 50}));
    // The corner point is about 64 from the centre, beyond the radius of 50.
    EXPECT_FALSE(covered(circle, {5, 5}));
    IconShapes::add(ring, "ring", {0, 0}, {100, 100}, iconRed);
    EXPECT_FALSE(covered(ring, {50, 50}));
    // This point is 45 from the centre, so it lies in the ring's band near the rim.
    EXPECT_TRUE(covered(ring, {50, 95}));
    IconShapes::add(arrow, "arrow", {0, 0}, {100, 100}, iconRed);
    IconShapes::add(arrowDown, "arrowdown", {0, 0}, {100, 100}, iconRed);
    EXPECT_TRUE(covered(arrow, {50, 90}));
    EXPECT_FALSE(covered(arrow, {50, 10}) && covered(arrow, {20, 10}));
    EXPECT_TRUE(covered(arrowDown, {50, 10}));
    EXPECT_FALSE(covered(arrowDown, {20, 90}));
}

} // namespace
