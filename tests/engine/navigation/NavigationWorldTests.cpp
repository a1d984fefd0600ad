/*
 * Tests the queries a NavigationWorld answers once it has a mesh: nearest position, path and
 * raycast. The fixture gives each test a new world holding the floor with a block in its middle;
 * tests that need another mesh, or none, make their own. Results come back through an output
 * object that is often reused between calls, so a failed query must also reset what an earlier one
 * left there.
 */
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavigationWorld.h"
#include "tests/engine/navigation/NavTestLevel.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace
{
    class NavigationWorldTest : public ::testing::Test
    {
    protected:
        // BuildOrFail only records a failure and still returns its data, so the ASSERT on
        // SetNavMesh is what stops the test body from running without a mesh.
        void SetUp() override { ASSERT_TRUE(navigation.SetNavMesh(BuildOrFail(FloorWithBlock()))); }
        NavigationWorld navigation;
    };

    // A positive margin shrinks the tested square; 0 tests the full block from -2 to 2.
    bool InsideBlock(const glm::vec3& p, float margin) { return std::abs(p.x) < 2.0f - margin && std::abs(p.z) < 2.0f - margin; }
}

TEST_F(NavigationWorldTest, SamplePositionFindsTheMeshOnlyWithinMaxDistance)
{
    NavMeshHit hit;
    ASSERT_TRUE(navigation.SamplePosition(glm::vec3(6.0f, 0.7f, -4.0f), 1.0f, hit));
    EXPECT_NEAR(hit.Position.x, 6.0f, 1e-3f);
    EXPECT_NEAR(hit.Position.y, 0.0f, 0.05f);
    // The distance is measured in all three dimensions, here about 0.7, nearly all of it height.
    EXPECT_NEAR(hit.Distance, glm::distance(glm::vec3(6.0f, 0.7f, -4.0f), hit.Position), 1e-4f);

    // The floor ends at 15 and the mesh an agent radius (rounded up to cells) earlier: 16 is well off it.
    EXPECT_FALSE(navigation.SamplePosition(glm::vec3(16.0f, 0.0f, 0.0f), 0.5f, hit));
    // The object was filled by the successful call above, so a miss has to clear the flag.
    EXPECT_FALSE(hit.Hit);
    ASSERT_TRUE(navigation.SamplePosition(glm::vec3(16.0f, 0.0f, 0.0f), 2.0f, hit));
    EXPECT_NEAR(hit.Position.x, 14.3f, 0.3f);
    // The search box's corner is farther than maxDistance: not a hit.
    EXPECT_FALSE(navigation.SamplePosition(glm::vec3(15.4f, 0.0f, 15.4f), 1.0f, hit));

    // NaN fails every ordered comparison, so a check for negative values alone would let it
    // through.
    for (float junk : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_FALSE(navigation.SamplePosition(glm::vec3(0.0f), junk, hit));
}

TEST_F(NavigationWorldTest, PathGoesAroundTheBlock)
{
    NavMeshPath path;
    ASSERT_TRUE(navigation.CalculatePath(glm::vec3(-8.0f, 0.0f, 0.0f), glm::vec3(8.0f, 0.0f, 0.0f), path));
    EXPECT_EQ(path.Status, NavMeshPathStatus::Complete);
    // Start, end and at least one bend between them.
    ASSERT_GE(path.Corners.size(), 3u);
    EXPECT_NEAR(path.Corners.front().x, -8.0f, 1e-3f);
    EXPECT_NEAR(path.Corners.back().x, 8.0f, 1e-3f);
    EXPECT_GT(path.Length(), 16.5f);
    // No leg of the path cuts through the block.
    for (size_t i = 1; i < path.Corners.size(); ++i)
        for (int s = 0; s <= 20; ++s)
            EXPECT_FALSE(InsideBlock(glm::mix(path.Corners[i - 1], path.Corners[i], s / 20.0f), 0.0f));
}

TEST(NavigationWorld, PathToAnUnreachableIslandIsPartial)
{
    NavInputGeometry geometry;
    geometry.AddPlane(glm::vec3(-6.0f, 0.0f, 0.0f), 10.0f, 10.0f);
    geometry.AddPlane(glm::vec3(6.0f, 0.0f, 0.0f), 10.0f, 10.0f);  // a 2 m gap between them
    NavigationWorld navigation;
    ASSERT_TRUE(navigation.SetNavMesh(BuildOrFail(geometry)));
    NavMeshPath path;
    // A partial path still returns true, so a caller has to read the status to learn whether the
    // goal was reached.
    ASSERT_TRUE(navigation.CalculatePath(glm::vec3(-8.0f, 0.0f, 0.0f), glm::vec3(8.0f, 0.0f, 0.0f), path));
    EXPECT_EQ(path.Status, NavMeshPathStatus::Partial);
    // The left island ends at x = -1, and the path must stop on it, not jump the gap.
    EXPECT_LT(path.Corners.back().x, -0.9f);
    // Nowhere near the mesh: no path at all.
    EXPECT_FALSE(navigation.CalculatePath(glm::vec3(-8.0f, 0.0f, 0.0f), glm::vec3(0.0f, 50.0f, 0.0f), path));
    // The earlier partial result in the same object must be gone.
    EXPECT_EQ(path.Status, NavMeshPathStatus::Invalid);
    EXPECT_TRUE(path.Corners.empty());
}

TEST_F(NavigationWorldTest, RaycastStopsAtTheBlockEdge)
{
    NavMeshHit hit;
    // True means the ray was blocked before its end.
    ASSERT_TRUE(navigation.Raycast(glm::vec3(-8.0f, 0.0f, 0.0f), glm::vec3(8.0f, 0.0f, 0.0f), hit));
    EXPECT_TRUE(hit.Hit);
    EXPECT_NEAR(hit.Position.x, -2.5f, 0.35f);  // block edge less the agent radius
    // The normal points back toward the start of the ray.
    EXPECT_NEAR(hit.Normal.x, -1.0f, 0.05f);
    // The ray starts at x = -8, so a hit at -2.5 has a distance of 5.5.
    EXPECT_NEAR(hit.Distance, hit.Position.x + 8.0f, 1e-3f);

    // At z = 6 the ray passes the block, which ends at z = 2. It returns false and reports the
    // ray's end as the position.
    EXPECT_FALSE(navigation.Raycast(glm::vec3(-8.0f, 0.0f, 6.0f), glm::vec3(8.0f, 0.0f, 6.0f), hit));
    EXPECT_FALSE(hit.Hit);
    EXPECT_NEAR(hit.Position.x, 8.0f, 1e-3f);
}

TEST(NavigationWorld, WithoutAMeshEveryQueryFails)
{
    NavigationWorld navigation;
    NavMeshHit hit;
    NavMeshPath path;
    EXPECT_FALSE(navigation.HasNavMesh());
    EXPECT_FALSE(navigation.SamplePosition(glm::vec3(0.0f), 10.0f, hit));
    EXPECT_FALSE(navigation.CalculatePath(glm::vec3(0.0f), glm::vec3(1.0f), path));
    EXPECT_FALSE(navigation.Raycast(glm::vec3(0.0f), glm::vec3(1.0f), hit));
    navigation.Tick(0.1f);  // nothing to step, nothing to crash

    NavMeshData junk;
    // Bytes that are present but in no known format must be told apart from missing data, which
    // gets its own message below.
    junk.Bytes.assign(200, 0x5a);
    std::string error;
    EXPECT_FALSE(navigation.SetNavMesh(junk, &error));
    EXPECT_NE(error.find("not a Detour tile"), std::string::npos) << error;
    EXPECT_FALSE(navigation.SetNavMesh(NavMeshData{}, &error));
    EXPECT_NE(error.find("empty"), std::string::npos) << error;
    EXPECT_FALSE(navigation.HasNavMesh());
}
