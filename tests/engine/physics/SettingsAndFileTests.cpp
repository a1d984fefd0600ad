#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneLoader.h"

#include <nlohmann/json.hpp>

using namespace Engine;

namespace
{
    // Names layers 6 and 7 so that a pair can be written either way. The failure cases rely on
    // "Nobody" and "Ghost" staying absent from this list.
    ProjectSettings Layers()
    {
        ProjectSettings project;
        project.SetLayerName(6, "Player");
        project.SetLayerName(7, "Zombie");
        return project;
    }
}

TEST(PhysicsSettingsTest, ReadsLayerPairsByNameOrNumber)
{
    const ProjectSettings project = Layers();
    PhysicsSettings settings;
    std::string error;
    EXPECT_EQ(settings.SolverIterations(), PhysicsSettings::DefaultSolverIterations);
    ASSERT_TRUE(settings.LoadFromJson(
        nlohmann::json::parse(R"({"gravity": [0, -20, 0], "solverIterations": 6, "ignore": [["Player", "Zombie"], [7, 7]]})"),
        "physics.json", &project, &error))
        << error;
    EXPECT_EQ(settings.Gravity(), glm::vec3(0, -20, 0));
    EXPECT_EQ(settings.SolverIterations(), 6);
    EXPECT_FALSE(settings.LayersCollide(6, 7));
    EXPECT_FALSE(settings.LayersCollide(7, 6));
    EXPECT_FALSE(settings.LayersCollide(7, 7));
    EXPECT_TRUE(settings.LayersCollide(6, 6));
    EXPECT_EQ(settings.CollisionMask(7) & (1 << 6), 0);
    EXPECT_NE(settings.CollisionMask(7) & (1 << 8), 0);
    EXPECT_FALSE(settings.SetLayerCollision(32, 0, false));
    EXPECT_FALSE(settings.SetLayerCollision("Player", "Nobody", false, project, &error));
    EXPECT_NE(error.find("'Nobody'"), std::string::npos);
}

TEST(PhysicsSettingsTest, BadFilesNameTheProblemAndChangeNothing)
{
    const ProjectSettings project = Layers();
    struct Case
    {
        const char* Json;
        const char* Message;
    };
    const Case cases[] = {
        {R"([1, 2])", "expected an object"},
        {R"({"gravty": [0, 0, 0]})", "unknown key 'gravty'"},
        {R"({"gravity": [0, -9]})", "'gravity' must be a list of 3 numbers"},
        {R"({"gravity": [0, "down", 0]})", "'gravity' must be a list of 3 numbers"},
        {R"({"ignore": "Player"})", "'ignore' must be a list of layer pairs"},
        {R"({"ignore": [["Player"]]})", "'ignore' item 0: expected a pair of layers"},
        {R"({"ignore": [["Player", "Zombie"], ["Player", "Ghost"]]})", "'ignore' item 1: unknown layer 'Ghost'"},
        {R"({"ignore": [[6, 40]]})", "layer number 40 is not within 0..31"},
        {R"({"ignore": [[6, true]]})", "a layer must be a name or a number"},
        {R"({"solverIterations": 0})", "'solverIterations' must be a whole number from 1 to 255, found 0"},
        {R"({"solverIterations": 4.5})", "'solverIterations' must be a whole number from 1 to 255, found 4.5"},
        {R"({"solverIterations": 1000})", "'solverIterations' must be a whole number from 1 to 255, found 1000"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.Json);
        PhysicsSettings settings;
        settings.SetLayerCollision(1, 2, false);
        std::string error;
        EXPECT_FALSE(settings.LoadFromJson(nlohmann::json::parse(test.Json), "physics.json", &project, &error));
        EXPECT_NE(error.find("physics.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(test.Message), std::string::npos) << error;
        EXPECT_FALSE(settings.LayersCollide(1, 2));
        EXPECT_TRUE(settings.LayersCollide(6, 7));
        EXPECT_EQ(settings.Gravity(), glm::vec3(0, -9.81f, 0));
        EXPECT_EQ(settings.SolverIterations(), PhysicsSettings::DefaultSolverIterations);
    }
}

TEST_F(PhysicsTest, BadColliderDataIsLoggedAndLeftOut)
{
    struct Case
    {
        const char* Name;
        std::function<void(GameObject&)> Build;
        const char* Message;
    };
    const Case cases[] = {
        {"flat box",
         [](GameObject& o) {
             o.AddComponent<BoxCollider>()->SetSize({1, 0, 1});
         },
         "size must be positive"},
        {"negative sphere", [](GameObject& o) { o.AddComponent<SphereCollider>()->SetRadius(-1); }, "radius must be positive"},
        {"capsule sideways", [](GameObject& o) { o.AddComponent<CapsuleCollider>()->SetDirection(3); }, "direction must be 0, 1 or 2"},
        {"mesh index out of range",
         [](GameObject& o) {
             // Three positions allow indices 0 to 2. The message gives both the place in the index
             // list (2) and the value found there (3).
             o.AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3});
         },
         "index 2 is 3, outside the 3 positions"},
        {"mesh part triangle",
         [](GameObject& o) {
             o.AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1});
         },
         "2 indices is not a whole number of triangles"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.Name);
        // The counts below are exact, so entries left by the previous row have to go first.
        Log::ClearEntries();
        GameObject* object = Make("Broken", {0, 0, 0});
        test.Build(*object);
        EXPECT_EQ(Log::CountContaining("'Broken'"), 1);
        EXPECT_EQ(Log::CountContaining(test.Message), 1);
        // Looked up through the base class, so the same check serves box, sphere, capsule and
        // mesh.
        EXPECT_FALSE(object->GetComponent<Collider>()->IsRegistered());
        Steps(2);
        world.Destroy(object);
        Steps(1);
    }
    // Covers the whole table: no row may leave a collider behind in the physics world, neither
    // when rejected nor after its object is destroyed.
    EXPECT_EQ(physics->ColliderCount(), 0);
}

TEST_F(PhysicsTest, SceneFilesNameThePhysicsComponentsAndTheirFields)
{
    ComponentRegistry registry;
    RegisterPhysicsComponents(registry);
    ProjectSettings project;
    SceneLoader loader(world, registry, project);
    const auto document = nlohmann::json::parse(R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
        {"id": "anchor", "name": "Anchor", "position": [0, 5, 0],
         "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.2}]},
        {"name": "Crate", "position": [3, 2, 0],
         "components": [{"type": "Rigidbody", "mass": 4, "drag": 0.5, "useGravity": true},
                        {"type": "BoxCollider", "size": [1, 1, 1], "center": [0, 0, 0]}]},
        {"name": "Zone", "position": [3, 0.5, 0],
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 1, 2]}]},
        {"name": "Hanging", "position": [0, 4, 0],
         "components": [{"type": "Rigidbody"}, {"type": "CapsuleCollider", "radius": 0.2, "height": 1, "direction": 1},
                        {"type": "CharacterJoint", "connectedBody": {"ref": "anchor"}, "anchor": [0, 1, 0], "twistLimit": 10}]}
    ]})");
    Scene* scene = world.CreateScene("Test", "test.scene.json", 0);
    std::vector<GameObject*> roots;
    std::string error;
    ASSERT_TRUE(loader.InstantiateScene(document, "test.scene.json", scene, roots, error)) << error;
    // Instantiating hands back the roots, and the test awakens them itself before the first step.
    for (GameObject* root : roots)
        world.Awaken(*root);
    Steps(100);
    EXPECT_FLOAT_EQ(world.Find("Crate")->GetComponent<Rigidbody>()->Mass(), 4.0f);
    // The floor is 1 thick and centred at y = -0.5, so its top is at 0. A crate 1 high dropped
    // from y = 2 comes to rest with its centre at 0.5.
    EXPECT_NEAR(world.Find("Crate")->GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_EQ(physics->TriggerPairCount(), 1) << "the crate rests inside the zone";
    EXPECT_TRUE(world.Find("Hanging")->GetComponent<CharacterJoint>()->IsConnected());
    // The joint's anchor is 1 above the body's centre: 4 + 1 = 5, the height of the kinematic
    // Anchor. The body starts out hanging straight, so it should stay at 4.
    EXPECT_NEAR(world.Find("Hanging")->GetTransform().Position().y, 4.0f, 0.05f);

    const auto bad = nlohmann::json::parse(R"({"objects": [{"name": "Crate", "components": [{"type": "Rigidbody", "mass": "heavy"}]}]})");
    roots.clear();
    // A value of the wrong type fails the load, and the error has to name the field.
    EXPECT_FALSE(loader.InstantiateScene(bad, "bad.scene.json", scene, roots, error));
    EXPECT_NE(error.find("mass"), std::string::npos) << error;
}
