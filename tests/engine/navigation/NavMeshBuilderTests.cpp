/*
 * Checks navmesh building, the build cache and the navmesh file format from the outside. Most
 * builder cases make a small input geometry and build it, then judge the result through position
 * queries on a NavigationWorld or by a piece of the error text. The cache test instead follows one
 * file through a chain of builds, where each step relies on the geometry, settings and file the
 * step before left. Files go to a temporary folder of this process, which is removed once all
 * tests have run.
 */
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavigationWorld.h"
#include "tests/engine/navigation/NavTestLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <unistd.h>

using namespace Engine;

namespace
{
    // The process id keeps test binaries that run at the same time out of each other's files.
    std::filesystem::path TempDirectory() { return std::filesystem::temp_directory_path() / ("bs_nav_" + std::to_string(::getpid())); }

    // Makes the folder on each call, which is harmless when it exists, so a test needs no setup of
    // its own before writing.
    std::string TempPath(const std::string& name)
    {
        std::filesystem::create_directories(TempDirectory());
        return (TempDirectory() / name).string();
    }

    struct RemoveTempFiles : ::testing::Environment
    {
        void TearDown() override { std::filesystem::remove_all(TempDirectory()); }
    };
    // The variable exists for its initializer, which registers the environment before main runs
    // the tests. GoogleTest takes ownership of the object, so nothing here deletes it.
    const auto* const removeTempFiles = ::testing::AddGlobalTestEnvironment(new RemoveTempFiles);
}

TEST(NavMeshBuilder, ObstacleTopsAndFootprintsAreNotWalkable)
{
    // Heights: just over the climb limit, the usual block, a tall tower; yawed too.
    struct Case
    {
        float Height;
        float Yaw;
    };
    for (const Case c : {Case{0.6f, 0.0f}, Case{2.0f, 0.0f}, Case{5.0f, 30.0f}})
    {
        SCOPED_TRACE("height " + std::to_string(c.Height) + " yaw " + std::to_string(c.Yaw));
        NavInputGeometry geometry;
        geometry.AddPlane(glm::vec3(0.0f), 30.0f, 30.0f);
        // The centre sits at half the height so that the box stands on the ground: height 2 gives
        // a centre at y = 1 and a span from 0 to 2.
        geometry.AddBox(glm::vec3(0.0f, c.Height * 0.5f, 0.0f), glm::vec3(3.0f, c.Height * 0.5f, 3.0f), c.Yaw);
        NavigationWorld navigation;
        ASSERT_TRUE(navigation.SetNavMesh(BuildOrFail(geometry)));

        NavMeshHit hit;
        // The reach of 0.5 is less than the lowest height, 0.6, so the ground cannot answer for
        // the roof here.
        EXPECT_FALSE(navigation.SamplePosition(glm::vec3(0.0f, c.Height, 0.0f), 0.5f, hit)) << "roof at y=" << hit.Position.y;
        // The point is about 1.41 from the box's axis and the sides are 3 away at any yaw, so
        // ground outside the box is out of reach.
        EXPECT_FALSE(navigation.SamplePosition(glm::vec3(1.0f, 0.0f, 1.0f), 0.5f, hit)) << "pocket inside the box";
        // A wide search from the roof lands on the ground beside the box, never on top.
        if (navigation.SamplePosition(glm::vec3(0.0f, c.Height, 0.0f), 6.0f, hit))
        {
            // The tolerance is half the lowest roof height, so a roof hit would fail. The 5 m
            // tower may give no hit at all: ground beside it is at least sqrt(25 + 9) = 5.83 away
            // even before the agent radius is added.
            EXPECT_NEAR(hit.Position.y, 0.0f, 0.3f);
        }
        // Open floor must still be found, or an empty mesh would pass the checks above.
        EXPECT_TRUE(navigation.SamplePosition(glm::vec3(8.0f, 0.0f, 8.0f), 0.5f, hit));
    }
}

TEST(NavMeshBuilder, FloatingBoxLeavesTheGroundBelowWalkable)
{
    NavInputGeometry geometry;
    geometry.AddPlane(glm::vec3(0.0f), 20.0f, 20.0f);
    geometry.AddBox(glm::vec3(0.0f, 4.0f, 0.0f), glm::vec3(3.0f, 0.5f, 3.0f));  // 3.5 m of headroom
    NavigationWorld navigation;
    ASSERT_TRUE(navigation.SetNavMesh(BuildOrFail(geometry)));
    NavMeshHit hit;
    EXPECT_TRUE(navigation.SamplePosition(glm::vec3(0.0f, 0.0f, 0.0f), 0.5f, hit));
    // The box's top at y = 4.5 stays unwalkable although the box does not touch the ground.
    EXPECT_FALSE(navigation.SamplePosition(glm::vec3(0.0f, 4.5f, 0.0f), 0.5f, hit));
}

TEST(NavMeshBuilder, RejectsBrokenInputWithAMessage)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* Name;
        // Spoils one thing in an input that is otherwise good. A std::function is needed because
        // the NaN case captures a value.
        std::function<void(NavInputGeometry&, NavBuildSettings&)> Break;
        const char* Expected;
    };
    const Case cases[] = {
        {"no ground", [](NavInputGeometry& g, NavBuildSettings&) { g = {}; }, "no ground"},
        {"index out of range", [](NavInputGeometry& g, NavBuildSettings&) { g.Indices[4] = 99; }, "names no vertex"},
        {"ragged index list", [](NavInputGeometry& g, NavBuildSettings&) { g.Indices.pop_back(); }, "multiple of 3"},
        {"NaN vertex", [nan](NavInputGeometry& g, NavBuildSettings&) { g.Vertices[1].y = nan; }, "ground vertex 1"},
        {"flat box", [](NavInputGeometry& g, NavBuildSettings&) { g.Boxes[0].HalfExtents.y = 0.0f; }, "obstacle box 0"},
        {"zero cell size", [](NavInputGeometry&, NavBuildSettings& s) { s.CellSize = 0.0f; }, "settings"},
        {"only a steep ramp",
         [](NavInputGeometry& g, NavBuildSettings&)
         {
             // Replaces floor and block, leaving the ramp alone. It rises 10 over a run of 5,
             // atan(2) = 63.4 degrees, and its winding faces up, so the slope is what rules it
             // out.
             g = {};
             g.AddTriangle(glm::vec3(0, 0, 0), glm::vec3(0, 10, 5), glm::vec3(10, 0, 0));  // about 63 degrees
         },
         "nothing is walkable"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        NavInputGeometry geometry = FloorWithBlock();
        NavBuildSettings settings;
        c.Break(geometry, settings);
        NavMeshData data;
        std::string error;
        EXPECT_FALSE(NavMeshBuilder::Build(geometry, settings, data, &error));
        EXPECT_NE(error.find(c.Expected), std::string::npos) << error;
        // A refused build must leave no partial mesh in the output.
        EXPECT_TRUE(data.Empty());
    }
}

TEST(NavMeshBuilder, CacheIsReusedOnlyForTheSameInputs)
{
    const std::string path = TempPath("Level.navmesh");
    // A file left under the same name would make the first build count as cached.
    std::filesystem::remove(path);
    NavInputGeometry geometry = FloorWithBlock();
    NavBuildSettings settings;

    NavMeshData first, second;
    NavBuildReport report;
    std::string error;
    ASSERT_TRUE(NavMeshBuilder::BuildCached(geometry, settings, path, first, &error, &report)) << error;
    EXPECT_FALSE(report.FromCache);
    ASSERT_TRUE(std::filesystem::exists(path));

    ASSERT_TRUE(NavMeshBuilder::BuildCached(geometry, settings, path, second, &error, &report)) << error;
    EXPECT_TRUE(report.FromCache);
    // What comes back from the file must equal the fresh build byte for byte, under the same input
    // hash.
    EXPECT_EQ(first.Bytes, second.Bytes);
    EXPECT_EQ(first.InputHash, second.InputHash);

    // Moving the block or changing the agent both invalidate the file.
    geometry.Boxes[0].Center.x = 5.0f;
    ASSERT_TRUE(NavMeshBuilder::BuildCached(geometry, settings, path, second, &error, &report)) << error;
    EXPECT_FALSE(report.FromCache);
    EXPECT_NE(first.InputHash, second.InputHash);
    // The geometry is the same as in the call before, so the radius alone must cause this rebuild.
    settings.AgentRadius = 0.8f;
    ASSERT_TRUE(NavMeshBuilder::BuildCached(geometry, settings, path, second, &error, &report)) << error;
    EXPECT_FALSE(report.FromCache);

    // A damaged file is rebuilt over, and the rebuilt one is good again.
    {
        // Opening for both reading and writing keeps the rest of the file. The length stays the
        // same, so the damage has to be found in the content and not by size.
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(100);
        file.write("garbage!", 8);
    }
    NavMeshData loaded;
    EXPECT_FALSE(NavMeshData::LoadFromFile(path, loaded, &error));
    EXPECT_NE(error.find("corrupt"), std::string::npos) << error;
    // The cached build treats an unreadable file as a miss: it succeeds and writes a new file,
    // which the next call then reads.
    ASSERT_TRUE(NavMeshBuilder::BuildCached(geometry, settings, path, second, &error, &report)) << error;
    EXPECT_FALSE(report.FromCache);
    ASSERT_TRUE(NavMeshBuilder::BuildCached(geometry, settings, path, second, &error, &report)) << error;
    EXPECT_TRUE(report.FromCache);
    NavigationWorld navigation;
    EXPECT_TRUE(navigation.SetNavMesh(second));
}

TEST(NavMeshData, LoadNamesWhatIsWrongWithTheFile)
{
    const std::string path = TempPath("broken.navmesh");
    NavMeshData data;
    std::string error;
    struct Case
    {
        std::string Content;
        const char* Expected;
    };
    for (const Case& c : {Case{"", "too short"}, Case{std::string(64, 'x'), "not a navmesh"}})
    {
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before the load. The 64 bytes are enough to pass the length check and reach the format
        // check.
        std::ofstream(path, std::ios::binary) << c.Content;
        EXPECT_FALSE(NavMeshData::LoadFromFile(path, data, &error));
        EXPECT_NE(error.find(c.Expected), std::string::npos) << error;
    }
    EXPECT_FALSE(NavMeshData::LoadFromFile(TempPath("missing.navmesh"), data, &error));
    EXPECT_NE(error.find("not found"), std::string::npos) << error;

    // Truncated after a valid header.
    ASSERT_TRUE(BuildOrFail(FloorWithBlock()).SaveToFile(path));
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 10);
    EXPECT_FALSE(NavMeshData::LoadFromFile(path, data, &error));
    EXPECT_NE(error.find("truncated"), std::string::npos) << error;
}

TEST(NavMeshBuilder, CachePathSitsBesideTheScene)
{
    EXPECT_EQ(NavMeshBuilder::CachePathForScene("assets/scenes/Level1.scene.json"), "assets/scenes/Level1.navmesh");
    EXPECT_EQ(NavMeshBuilder::CachePathForScene("Level2.json"), "Level2.navmesh");
    // Only an ending of the file name is replaced; the same text in a folder name stays.
    EXPECT_EQ(NavMeshBuilder::CachePathForScene("dir.json/Level3"), "dir.json/Level3.navmesh");
}
