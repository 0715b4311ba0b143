/*
 * Checks that an unknown mesh name yields the box's indices and that asking for it twice logs a
 * single warning.
 */
#include "desktop/MeshLibrary.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

namespace {

using desktop::MeshData;
using desktop::MeshLibrary;

TEST(MeshLibraryTest, AnUnknownNameDrawsABoxAndWarnsOnce) {
    engine::LogCapture log;
    MeshLibrary library;
    // This reference is used after two more lookups, so those must leave the mesh where it is.
    const MeshData& unknown = library.mesh("teapot");
    library.mesh("teapot");
    EXPECT_EQ(unknown.indices, library.mesh("box").indices);
    EXPECT_EQ(log.count("teapot"), 1);
}

} // namespace
