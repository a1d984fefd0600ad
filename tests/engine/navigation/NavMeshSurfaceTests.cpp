/*
 * Covers NavMeshSurface, the component that gathers boxes from the world's layers, builds a
 * navmesh and hands it to the NavigationWorld service. The fixture supplies a world with physics
 * and navigation services, and its helpers place a ground, a block and a surface. Nothing is built
 * while objects are being placed: the first world step does it, so surface fields and objects have
 * to be ready before that step. Results are read from the navigation service, the surface's last
 * build report and the log counts. A last test runs the same path through a real Runtime with
 * project and scene files on disk.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavInputGeometry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Engine;

namespace
{
    // These two numbers also appear in the project file written by the scene test, which maps them
    // to layer names.
    constexpr int GroundLayer = 8;
    constexpr int ObstacleLayer = 14;
    constexpr float Frame = 1.0f / 30.0f;

    // A 30 x 30 ground box with its top at y = 0 and a 4 x 2 x 4 block standing in the middle.
    class NavMeshSurfaceTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Log::SetEcho(false);
            // The log is shared by the whole process, so old entries would spoil the counts that
            // tests compare with exact numbers.
            Log::ClearEntries();
            world.AddService(std::make_shared<PhysicsWorld>());
            world.AddService(navigation);
            world.SetActiveScene(world.CreateScene("Level", "scenes/Level.scene.json", 0));
        }

        GameObject* Box(const std::string& name, int layer, const glm::vec3& position, const glm::vec3& size, float yaw = 0.0f)
        {
            GameObject* object = world.CreateGameObject(name);
            object->SetLayer(layer);
            object->GetTransform().SetPosition(position);
            object->GetTransform().SetEulerAngles(glm::vec3(0.0f, yaw, 0.0f));
            object->AddComponent<BoxCollider>()->SetSize(size);
            return object;
        }

        // Puts the surface on an object of its own and selects one layer for each role by a bit
        // mask: layer 8 becomes 1 << 8 = 256. Other settings keep their defaults. The mesh does
        // not exist yet when this returns.
        NavMeshSurface* Surface()
        {
            auto* surface = world.CreateGameObject("Navigation")->AddComponent<NavMeshSurface>();
            surface->WalkableLayers.Value = 1 << GroundLayer;
            surface->ObstacleLayers.Value = 1 << ObstacleLayer;
            return surface;
        }

        void Level()
        {
            // A centre at -0.5 with a height of 1 puts the walkable top at y = 0.
            Box("Ground", GroundLayer, glm::vec3(0.0f, -0.5f, 0.0f), glm::vec3(30.0f, 1.0f, 30.0f));
            Box("Block", ObstacleLayer, glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(4.0f, 2.0f, 4.0f));
        }

        // The fixture keeps its own shared pointer so tests can query the service directly.
        // Declared before the world, it is destroyed after it.
        std::shared_ptr<NavigationWorld> navigation = std::make_shared<NavigationWorld>();
        World world{3};
    };

    // Looks at x and z alone, so a point above the block counts as inside. Points exactly on an
    // edge do not count.
    bool InsideBlock(const glm::vec3& p) { return std::abs(p.x) < 2.0f && std::abs(p.z) < 2.0f; }
}

TEST_F(NavMeshSurfaceTest, BuildsTheLevelOnItsFirstFrame)
{
    Level();
    NavMeshSurface* surface = Surface();
    // Adding the component must not build by itself.
    EXPECT_FALSE(navigation->HasNavMesh());
    world.Step(Frame);
    ASSERT_TRUE(navigation->HasNavMesh());
    // A normal build logs neither warnings nor errors.
    EXPECT_EQ(Log::CountOf(LogLevel::Warning) + Log::CountOf(LogLevel::Error), 0);
    EXPECT_FALSE(surface->LastBuild().FromCache);  // no store, no cache folder: built in place

    NavMeshHit hit;
    ASSERT_TRUE(navigation->SamplePosition(glm::vec3(6.0f, 0.5f, -4.0f), 1.0f, hit));
    EXPECT_NEAR(hit.Position.y, 0.0f, 0.1f);
    // The block's top is not an island an agent could stand on, nor is the ground under it.
    EXPECT_FALSE(navigation->SamplePosition(glm::vec3(0.0f, 2.1f, 0.0f), 1.0f, hit));
    // Open ground is more than 2 away from the block's centre, so a search of 1 would succeed only
    // on mesh inside the block.
    EXPECT_FALSE(navigation->SamplePosition(glm::vec3(0.0f, 0.1f, 0.0f), 1.0f, hit));

    NavMeshPath path;
    ASSERT_TRUE(navigation->CalculatePath(glm::vec3(-8.0f, 0.0f, 0.0f), glm::vec3(8.0f, 0.0f, 0.0f), path));
    EXPECT_EQ(path.Status, NavMeshPathStatus::Complete);
    // The straight line is 16 long. Even hugging two block corners takes 2 * sqrt(36 + 4) + 4 =
    // 16.65, so anything up to 16.5 would have to cut through.
    EXPECT_GT(path.Length(), 16.5f);
    // Each leg is sampled at 21 points, since two corners can lie outside the block while the line
    // between them crosses it.
    for (size_t i = 1; i < path.Corners.size(); ++i)
        for (int s = 0; s <= 20; ++s)
            EXPECT_FALSE(InsideBlock(glm::mix(path.Corners[i - 1], path.Corners[i], s / 20.0f)));
}

TEST_F(NavMeshSurfaceTest, AgentWalksAroundTheObstacle)
{
    Level();
    Surface();
    // Enabled before the mesh exists: it is put on the mesh once the surface sets it.
    GameObject* walker = world.CreateGameObject("Walker");
    walker->GetTransform().SetPosition(glm::vec3(-8.0f, 0.0f, 0.0f));
    // The agent joins before the first step, so it has to wait for the mesh that this step builds.
    auto* agent = walker->AddComponent<NavMeshAgent>();
    world.Step(Frame);
    ASSERT_TRUE(agent->IsOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(glm::vec3(8.0f, 0.0f, 0.0f)));
    // 300 frames are 10 seconds for a walk of more than 16.6 m. The position is checked after
    // every frame, as the end point alone would not show a walk through the block.
    for (int i = 0; i < 300; ++i)
    {
        world.Step(Frame);
        ASSERT_FALSE(InsideBlock(walker->GetTransform().Position())) << "frame " << i;
    }
    EXPECT_LT(glm::distance(walker->GetTransform().Position(), glm::vec3(8.0f, 0.0f, 0.0f)), 0.3f);
}

TEST_F(NavMeshSurfaceTest, CollectsOnlySolidActiveBoxesOnItsLayers)
{
    struct Case
    {
        const char* Name;
        int Layer;
        bool Trigger;
        bool Active;
        // A walkable box is expected to give just its top face, two triangles; an obstacle goes
        // into the box list whole.
        size_t Triangles;
        size_t Boxes;
    };
    const Case cases[] = {
        {"walkable", GroundLayer, false, true, 2, 0},    {"obstacle", ObstacleLayer, false, true, 0, 1},
        {"other layer", 3, false, true, 0, 0},           {"trigger volume", GroundLayer, true, true, 0, 0},
        {"inactive", ObstacleLayer, false, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        world.DestroyAll();  // drops the scenes too
        // The active scene went with the old one, so the objects below need a new one.
        world.SetActiveScene(world.CreateScene("Level", "", 0));
        GameObject* object = Box(c.Name, c.Layer, glm::vec3(0.0f), glm::vec3(2.0f));
        object->GetComponent<BoxCollider>()->SetIsTrigger(c.Trigger);
        object->SetActive(c.Active);
        NavMeshSurface* surface = Surface();
        NavInputGeometry geometry;
        // Collecting is called directly and the world is not stepped, so the case looks at the
        // gathered input without a build.
        surface->CollectGeometry(geometry);
        EXPECT_EQ(geometry.TriangleCount(), c.Triangles);
        EXPECT_EQ(geometry.Boxes.size(), c.Boxes);
    }
}

TEST_F(NavMeshSurfaceTest, CollectedBoxesFollowTheirTransforms)
{
    // A ground box under a moved, scaled parent, its collider centre offset downwards.
    GameObject* level = world.CreateGameObject("Level");
    level->GetTransform().SetPosition(glm::vec3(5.0f, 0.0f, 0.0f));
    level->GetTransform().SetLocalScale(glm::vec3(2.0f, 1.0f, 2.0f));
    GameObject* ground = Box("Ground", GroundLayer, glm::vec3(0.0f), glm::vec3(10.0f, 1.0f, 10.0f));
    ground->GetComponent<BoxCollider>()->SetCenter(glm::vec3(0.0f, -0.5f, 0.0f));
    // False keeps the local values, so the parent's offset and scale now act on the box. Its width
    // of 10 becomes 20 around x = 5.
    ground->GetTransform().SetParent(&level->GetTransform(), false);
    GameObject* block = Box("Block", ObstacleLayer, glm::vec3(3.0f, 1.0f, 2.0f), glm::vec3(2.0f, 2.0f, 4.0f), 30.0f);
    // Halves the depth: 4 * 0.5 = 2, hence the half extent of 1 expected below.
    block->GetTransform().SetLocalScale(glm::vec3(1.0f, 1.0f, 0.5f));

    NavInputGeometry geometry;
    Surface()->CollectGeometry(geometry);
    ASSERT_EQ(geometry.TriangleCount(), 2u);
    // Starts inverted, so the first vertex sets both bounds.
    glm::vec3 low(1e9f), high(-1e9f);
    for (const glm::vec3& v : geometry.Vertices)
    {
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
    // 5 - 20 / 2 = -5 on the left and 5 + 20 / 2 = 15 on the right. In z the parent has no offset,
    // which leaves 10.
    EXPECT_NEAR(low.x, -5.0f, 1e-4f);
    EXPECT_NEAR(high.x, 15.0f, 1e-4f);
    EXPECT_NEAR(high.z, 10.0f, 1e-4f);
    // Lowest and highest y are both 0: the top alone is collected, and the collider's centre of
    // -0.5 plus its half height of 0.5 puts it there.
    EXPECT_NEAR(low.y, 0.0f, 1e-4f);
    EXPECT_NEAR(high.y, 0.0f, 1e-4f);
    // Winding such that Recast sees the top facing up.
    const glm::vec3* t = &geometry.Vertices[static_cast<size_t>(geometry.Indices[0])];
    // The cross product of two edges from the first corner points up exactly when the triangle is
    // wound to face up.
    EXPECT_GT(glm::cross(geometry.Vertices[geometry.Indices[1]] - t[0], geometry.Vertices[geometry.Indices[2]] - t[0]).y, 0.0f);

    ASSERT_EQ(geometry.Boxes.size(), 1u);
    // The yaw is reported apart from the extents, which are measured along the box's own axes and
    // are not widened by the turn.
    EXPECT_NEAR(geometry.Boxes[0].YawDegrees, 30.0f, 1e-3f);
    EXPECT_NEAR(geometry.Boxes[0].HalfExtents.x, 1.0f, 1e-4f);
    EXPECT_NEAR(geometry.Boxes[0].HalfExtents.z, 1.0f, 1e-4f);
    EXPECT_NEAR(geometry.Boxes[0].Center.x, 3.0f, 1e-4f);
}

TEST_F(NavMeshSurfaceTest, RendererBoundsServeWhenThereIsNoCollider)
{
    GameObject* ground = world.CreateGameObject("Ground");
    ground->SetLayer(GroundLayer);
    ground->GetTransform().SetPosition(glm::vec3(0.0f, -0.05f, 0.0f));
    // With a box mesh one unit in size, the scale makes a slab of 20 x 0.1 x 20 whose top is at
    // -0.05 + 0.1 / 2 = 0.
    ground->GetTransform().SetLocalScale(glm::vec3(20.0f, 0.1f, 20.0f));
    ground->AddComponent<MeshRenderer>()->MeshName.Value = "box";
    ground->GetComponent<MeshRenderer>()->Awake();  // the mesh resolves from its name on wake
    Surface();
    world.Step(Frame);
    ASSERT_TRUE(navigation->HasNavMesh());
    NavMeshHit hit;
    ASSERT_TRUE(navigation->SamplePosition(glm::vec3(3.0f, 0.3f, 3.0f), 1.0f, hit));
    EXPECT_NEAR(hit.Position.y, 0.0f, 0.1f);
}

TEST_F(NavMeshSurfaceTest, NothingWalkableLogsOneWarningAndLeavesNoMesh)
{
    Box("Block", ObstacleLayer, glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(4.0f, 2.0f, 4.0f));
    Surface();
    // Several frames show that the failed build is not reported again on each one.
    for (int i = 0; i < 3; ++i)
        world.Step(Frame);
    EXPECT_FALSE(navigation->HasNavMesh());
    EXPECT_EQ(Log::CountOf(LogLevel::Warning), 1);
    EXPECT_EQ(Log::CountOf(LogLevel::Error), 0);
    ASSERT_EQ(Log::CountContaining("nothing walkable"), 1);
    for (const LogEntry& entry : Log::Entries())
    {
        if (entry.Level == LogLevel::Warning)
        {
            EXPECT_EQ(entry.Context, "Navigation");
        }
    }
}

TEST_F(NavMeshSurfaceTest, JunkSettingsAreNamedAndNothingIsBuilt)
{
    Level();
    const struct
    {
        const char* Field;
        // A pointer to member lets one loop set a different field for each case.
        float NavMeshSurface::*Member;
        float Value;
    } cases[] = {{"agentRadius", &NavMeshSurface::AgentRadius, -1.0f},
                 {"agentSlope", &NavMeshSurface::AgentSlope, std::numeric_limits<float>::quiet_NaN()},
                 {"cellSize", &NavMeshSurface::CellSize, 0.0f},
                 {"agentHeight", &NavMeshSurface::AgentHeight, std::numeric_limits<float>::infinity()}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Field);
        // Every case expects exactly one error, so the entries of the case before must go.
        Log::ClearEntries();
        NavMeshSurface* surface = Surface();
        // Has to be set before the step, which is when the surface reads its settings and refuses
        // them.
        surface->*c.Member = c.Value;
        world.Step(Frame);
        EXPECT_FALSE(navigation->HasNavMesh());
        EXPECT_EQ(Log::CountOf(LogLevel::Error), 1);
        EXPECT_EQ(Log::CountContaining(c.Field), 1);
        // Takes the bad surface away so the next case is judged on its own surface.
        world.Destroy(&surface->GetGameObject());
    }
}

TEST_F(NavMeshSurfaceTest, CachesInItsFolderAndClearsItsMeshWhenDestroyed)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("navsurface-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    Level();
    NavMeshSurface* first = Surface();
    // Set before the first step so that the first build already writes there.
    first->CacheFolder = (folder / "navmesh").string();  // not made yet: the surface makes it
    world.Step(Frame);
    ASSERT_TRUE(navigation->HasNavMesh());
    EXPECT_FALSE(first->LastBuild().FromCache);
    EXPECT_TRUE(std::filesystem::is_regular_file(first->CachePath())) << first->CachePath();

    // A build by hand with unchanged inputs must find the file that the first step wrote.
    ASSERT_TRUE(first->BuildNavMesh());
    EXPECT_TRUE(first->LastBuild().FromCache);
    // Moving the block changes the inputs: the stale cache is not used.
    world.Find("Block")->GetTransform().SetPosition(glm::vec3(5.0f, 1.0f, 0.0f));
    ASSERT_TRUE(first->BuildNavMesh());
    EXPECT_FALSE(first->LastBuild().FromCache);

    // The surface takes its mesh out of the navigation service when it goes; otherwise agents
    // would keep a level that no longer exists.
    world.Destroy(&first->GetGameObject());
    world.Step(Frame);
    EXPECT_FALSE(navigation->HasNavMesh());
    // Covers the whole run: making the folder, missing the cache and clearing the mesh are all
    // normal and log no problem.
    EXPECT_EQ(Log::CountOf(LogLevel::Warning) + Log::CountOf(LogLevel::Error), 0);
    std::filesystem::remove_all(folder);
}

// The component as a scene file names it, through the real runtime: layer names, fields, data folder.
TEST(NavMeshSurfaceScene, LoadsFromASceneAndCachesInTheDataFolder)
{
    Log::SetEcho(false);
    Log::ClearEntries();
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("navsurface-scene-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "assets" / "scenes");
    using nlohmann::json;
    const json box = {{"type", "BoxCollider"}, {"size", {30, 1, 30}}};
    // In nlohmann's brace syntax a list made up of pairs that start with a string becomes an
    // object, and other lists become arrays. So "layers" is an object from number to name, while
    // "scenes" is an array.
    std::ofstream(root / "assets" / "project.json")
        << json{{"scenes", {"scenes/Main.scene.json"}}, {"layers", {{"8", "Ground"}, {"14", "Obstacle"}}}}.dump();
    std::ofstream(root / "assets" / "scenes" / "Main.scene.json") << json{
        {"objects",
         {{{"name", "Ground"}, {"layer", "Ground"}, {"position", {0, -0.5, 0}}, {"components", {box}}},
          {{"name", "Block"},
           {"layer", "Obstacle"},
           {"position", {0, 1, 0}},
           {"components", {{{"type", "BoxCollider"}, {"size", {4, 2, 4}}}}}},
          {{"name", "Navigation"},
           {"components",
            {{{"type", "NavMeshSurface"},
              {"walkableLayers", {"Ground"}},
              {"obstacleLayers", {"Obstacle"}},
              {"agentRadius", 0.4}}}}}}}}.dump();
    {
        // The inner scope destroys the runtime before its folders are deleted below.
        RuntimeOptions options;
        options.AssetRoot = (root / "assets").string();
        options.DataFolder = (root / "data").string();
        options.Seed = 1;
        options.LogToFile = false;
        Runtime runtime(options);
        std::string error;
        // Both callbacks do nothing, so all objects come from the scene that the project file
        // lists.
        ASSERT_TRUE(runtime.Start([](ComponentRegistry&) {}, [](World&) {}, &error)) << error;
        runtime.Frame(1.0f / 60.0f);
        auto* navigation = runtime.GetWorld().GetService<NavigationWorld>();
        ASSERT_TRUE(navigation->HasNavMesh());
        NavMeshHit hit;
        // The floor lies 2 below this point, beyond the reach of 1, so a hit could only be the
        // block's top.
        EXPECT_FALSE(navigation->SamplePosition(glm::vec3(0.0f, 2.0f, 0.0f), 1.0f, hit));
        // The cache is named after the scene and goes under the data folder. The asset folder must
        // stay untouched.
        EXPECT_TRUE(std::filesystem::is_regular_file(root / "data" / "navmesh" / "Main.navmesh"));
        EXPECT_FALSE(std::filesystem::exists(root / "assets" / "scenes" / "Main.navmesh"));
        runtime.Shutdown();
    }
    std::filesystem::remove_all(root);
}
