#include "desktop/MeshLibrary.h"
#include "engine/Log.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

using desktop::MeshData;
using desktop::MeshLibrary;

struct Shape {
    std::string name;
    glm::vec3 boundsMin;
    glm::vec3 boundsMax;
};

void PrintTo(const Shape& value, std::ostream* out) { *out << value.name; }

class MeshLibraryShapeTest : public ::testing::TestWithParam<Shape> {
protected:
    MeshLibrary library;
};

TEST_P(MeshLibraryShapeTest, HasUnitNormalsAndTheEditorPrimitiveSize) {
    const MeshData& mesh = library.mesh(GetParam().name);
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    glm::vec3 low(1e9f), high(-1e9f);
    for (const auto& vertex : mesh.vertices) {
        low = glm::min(low, vertex.position);
        high = glm::max(high, vertex.position);
        EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(low[axis], GetParam().boundsMin[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(high[axis], GetParam().boundsMax[axis], 1e-4f) << "axis " << axis;
    }
}

// The renderer lights a face by whether it faces the camera, so every triangle must run the same
// way: counter-clockwise on screen when seen from outside, in the engine's left-handed frame,
// which makes the plain cross product point inwards.
TEST_P(MeshLibraryShapeTest, EveryTriangleWindsTheSameWayAgainstItsNormals) {
    const MeshData& mesh = library.mesh(GetParam().name);
    int wrong = 0, degenerate = 0;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
        const auto& a = mesh.vertices[mesh.indices[i]];
        const auto& b = mesh.vertices[mesh.indices[i + 1]];
        const auto& c = mesh.vertices[mesh.indices[i + 2]];
        glm::vec3 cross = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(cross) < 1e-7f) {
            ++degenerate; // the poles of a lathe
            continue;
        }
        if (glm::dot(cross, a.normal + b.normal + c.normal) >= 0.0f)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_LT(degenerate * 10, static_cast<int>(mesh.indices.size() / 3));
}

INSTANTIATE_TEST_SUITE_P(Primitives, MeshLibraryShapeTest,
                         ::testing::Values(Shape{"box", glm::vec3(-0.5f), glm::vec3(0.5f)},
                                           Shape{"plane", {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
                                           Shape{"sphere", glm::vec3(-0.5f), glm::vec3(0.5f)},
                                           Shape{"capsule", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return info.param.name; });

TEST(MeshLibraryTest, AnUnknownNameDrawsABoxAndWarnsOnce) {
    engine::LogCapture log;
    MeshLibrary library;
    const MeshData& unknown = library.mesh("teapot");
    library.mesh("teapot");
    EXPECT_EQ(unknown.indices, library.mesh("box").indices);
    EXPECT_EQ(log.count("teapot"), 1);
}

} // namespace
