/*
 * Tests scene loading, unloading and prefab copying against a booted runtime and small JSON assets
 * written to disk. The fixture writes the assets first, and a test then calls Boot, which loads
 * the scene at build index 0. Loads and unloads return an operation that completes as frames are
 * run, so the tests step frames by hand and look at the world in between. Static counters in a
 * probe component show how often objects woke or ended, and a second component starts a load from
 * inside a routine.
 */
#include "tests/engine/core/AssetRuntimeFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Engine;

namespace
{
    // Points at another object of its file; counts wakes and ends.
    class Beacon : public Component
    {
    public:
        Ref<GameObject> Target;
        // Records whether the reference was already set when Awake ran. Checking Target later
        // could not tell a link made before Awake from one made after it.
        bool TargetSeenInAwake = false;
        // Shared by all instances and kept for the life of the process, so the counts carry over
        // between tests unless the fixture resets them.
        static inline int Awakes = 0;
        static inline int Destroys = 0;
        void Awake() override
        {
            ++Awakes;
            TargetSeenInAwake = static_cast<bool>(Target);
        }
        void OnDestroy() override { ++Destroys; }
        // The string is the key used in the JSON below, and the broken prefab test expects it in
        // its error text, so renaming it means changing both.
        static void Reflect(TypeBuilder<Beacon>& type) { type.Field("target", &Beacon::Target); }
    };

    // Loads a scene from a routine, the way game code waits for one.
    class LevelLoader : public Component
    {
    public:
        int BuildIndex = 1;
        // Stays -1 until the routine resumes after its wait, which lets a test tell "still
        // loading" from a real frame number.
        int64_t LoadedOnFrame = -1;
        bool Failed = false;
        void Start() override { StartRoutine(Load()); }

    private:
        // The operation is a local of the coroutine, so it lives on across the wait and can still
        // be asked for its result afterwards. Both result fields are written only after the
        // routine resumes.
        Routine Load()
        {
            auto operation = GetWorld().GetService<SceneManager>()->LoadSceneAsync(BuildIndex);
            co_await WaitForOperation(operation);
            LoadedOnFrame = GetWorld().GetTime().FrameCount();
            Failed = operation->Failed();
        }
    };

    // These names are what "type" in the JSON refers to. "Nope" is left unregistered on purpose,
    // because the broken scene depends on it being unknown.
    void RegisterTypes(ComponentRegistry& registry)
    {
        registry.Register<Beacon>("Beacon");
        registry.Register<LevelLoader>("LevelLoader");
    }

    class SceneManagerTest : public AssetRuntimeFixture
    {
    protected:
        // Runs anew for each test and only writes files. Boot is left to the test body, so a test
        // can replace an asset before the runtime reads it.
        SceneManagerTest()
        {
            Beacon::Awakes = 0;
            Beacon::Destroys = 0;
            // The order sets the build indices used throughout: Main is 0, Level is 1 and Broken
            // is 2.
            WriteProject({"scenes/Main.scene.json", "scenes/Level.scene.json", "scenes/Broken.scene.json"});
            WriteAsset("scenes/Main.scene.json", R"({"objects": [{"name": "Boot"}]})");
            // The reference to "spawn" comes before the object with that id, so it can only be
            // resolved once the children are known too.
            WriteAsset("scenes/Level.scene.json", R"({"objects": [
                {"name": "LevelRoot", "components": [{"type": "Beacon", "target": {"ref": "spawn"}}],
                 "children": [{"name": "Spawn", "id": "spawn"}]}]})");
            WriteAsset("scenes/Broken.scene.json", R"({"objects": [{"name": "Wreck", "components": [{"type": "Nope"}]}]})");
            WriteAsset("prefabs/Turret.prefab.json", R"({"name": "Turret",
                "components": [{"type": "Beacon", "target": {"ref": "barrel"}}],
                "children": [{"name": "Barrel", "id": "barrel"}]})");
            // The component type is known here and the reference is what fails, since no object
            // has the id "nobody".
            WriteAsset("prefabs/Broken.prefab.json",
                       R"({"name": "Broken", "components": [{"type": "Beacon", "target": {"ref": "nobody"}}]})");
            WriteOutside("outside.prefab.json", R"({"name": "Outside"})");
        }

        World& GetWorld() { return runtime->GetWorld(); }
        SceneManager& Scenes() { return runtime->Scenes(); }

        // Frames until the operation is done (at most the limit), checking the scene count on the way.
        int FramesUntilDone(const AsyncOperation& operation, int countWhileLoading, int limit = 10)
        {
            int frames = 0;
            while (!operation.IsDone() && frames < limit)
            {
                EXPECT_EQ(GetWorld().SceneCount(), countWhileLoading) << "frame " << frames;
                Frames(1);
                ++frames;
            }
            return frames;
        }
    };
}

TEST_F(SceneManagerTest, SceneZeroLoadsAtStartFromTheBuildList)
{
    ASSERT_TRUE(Boot(RegisterTypes));
    EXPECT_EQ(Scenes().SceneCountInBuildSettings(), 3);
    ASSERT_EQ(GetWorld().SceneCount(), 1);
    Scene* main = GetWorld().GetSceneAt(0);
    EXPECT_EQ(main->Name(), "Main");
    EXPECT_EQ(main->BuildIndex(), 0);
    EXPECT_EQ(main->Path(), "scenes/Main.scene.json");
    EXPECT_EQ(GetWorld().ActiveScene(), main);
    EXPECT_EQ(GetWorld().Find("Boot")->GetScene(), main);
    // With one scene loaded, index 1 is just past the end; indices outside the range give null.
    EXPECT_EQ(GetWorld().GetSceneAt(1), nullptr);
    EXPECT_EQ(GetWorld().GetSceneAt(-1), nullptr);
}

TEST_F(SceneManagerTest, AdditiveLoadAndUnloadSpreadOverFrames)
{
    ASSERT_TRUE(Boot(RegisterTypes));
    auto load = Scenes().LoadSceneAsync(1);
    EXPECT_FALSE(load->IsDone());
    EXPECT_TRUE(Scenes().Busy());
    int frames = FramesUntilDone(*load, 1);
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 2);
    ASSERT_TRUE(load->IsDone());
    EXPECT_FALSE(load->Failed()) << load->Error();
    EXPECT_FALSE(Scenes().Busy());

    ASSERT_EQ(GetWorld().SceneCount(), 2);
    Scene* level = GetWorld().GetSceneAt(1);
    EXPECT_EQ(level->Name(), "Level");
    EXPECT_EQ(level->BuildIndex(), 1);
    EXPECT_EQ(level->Handle(), load->SceneHandle());
    EXPECT_EQ(GetWorld().GetSceneByHandle(load->SceneHandle()), level);
    EXPECT_EQ(GetWorld().ActiveScene(), GetWorld().GetSceneAt(0));  // loading does not switch it
    GameObject* root = GetWorld().Find("LevelRoot");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetScene(), level);
    EXPECT_EQ(Beacon::Awakes, 1);
    EXPECT_TRUE(root->GetComponent<Beacon>()->TargetSeenInAwake);

    // The same scene a second time: another copy beside the first.
    auto again = Scenes().LoadSceneAsync(1);
    // Two scenes are expected while waiting, Main and the first Level, because the new copy must
    // not count until it is done.
    FramesUntilDone(*again, 2);
    EXPECT_EQ(GetWorld().SceneCount(), 3);
    EXPECT_NE(again->SceneHandle(), load->SceneHandle());
    EXPECT_EQ(Beacon::Awakes, 2);

    // Taken with both Level copies loaded. Unloading one removes LevelRoot and Spawn, hence the
    // difference of two at the end, and one OnDestroy because only LevelRoot has a Beacon.
    const size_t objectsBefore = GetWorld().ObjectCount();
    auto unload = Scenes().UnloadSceneAsync(level);
    EXPECT_FALSE(unload->IsDone());
    frames = 0;
    while (!unload->IsDone() && frames < 10)
    {
        Frames(1);
        ++frames;
    }
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 2);
    EXPECT_FALSE(unload->Failed());
    EXPECT_EQ(GetWorld().SceneCount(), 2);
    // Looked up by handle, as the scene behind the level pointer has been unloaded.
    EXPECT_EQ(GetWorld().GetSceneByHandle(load->SceneHandle()), nullptr);
    // The second copy moves down from index 2 to 1, so an index does not identify a scene across
    // an unload, while its handle stays the same.
    EXPECT_EQ(GetWorld().GetSceneAt(1)->Handle(), again->SceneHandle());
    EXPECT_EQ(Beacon::Destroys, 1);
    EXPECT_EQ(GetWorld().ObjectCount(), objectsBefore - 2);
}

TEST_F(SceneManagerTest, RoutineWaitsForALoad)
{
    // Replaces the fixture's Main scene and must come before Boot, which loads it. The JSON sets
    // no build index, so the loader keeps its default of 1 and loads Level.
    WriteAsset("scenes/Main.scene.json", R"({"objects": [{"name": "Boot", "components": [{"type": "LevelLoader"}]}]})");
    ASSERT_TRUE(Boot(RegisterTypes));
    auto* loader = GetWorld().Find("Boot")->GetComponent<LevelLoader>();
    Frames(1);  // Start asks for the load
    EXPECT_EQ(loader->LoadedOnFrame, -1);
    Frames(4);
    EXPECT_GE(loader->LoadedOnFrame, 2);
    EXPECT_LE(loader->LoadedOnFrame, 4);
    EXPECT_FALSE(loader->Failed);
    EXPECT_NE(GetWorld().Find("LevelRoot"), nullptr);
}

TEST_F(SceneManagerTest, FailedLoadsReportAndLeaveNothing)
{
    ASSERT_TRUE(Boot(RegisterTypes));
    const size_t objectsBefore = GetWorld().ObjectCount();

    auto broken = Scenes().LoadSceneAsync(2);
    FramesUntilDone(*broken, 1);
    ASSERT_TRUE(broken->IsDone());
    EXPECT_TRUE(broken->Failed());
    EXPECT_EQ(broken->SceneHandle(), 0);
    // The message has to lead from the file to the object, then the component, then the reason.
    for (const char* part : {"scenes/Broken.scene.json", "object 'Wreck'", "component 'Nope'", "unknown component type"})
        EXPECT_NE(broken->Error().find(part), std::string::npos) << broken->Error();
    EXPECT_EQ(Scenes().LastError(), broken->Error());
    EXPECT_TRUE(GetWorld().QuitRequested());  // the runtime quits on a broken scene
    EXPECT_EQ(GetWorld().QuitCode(), 1);
    // One more frame runs before counting, so clean-up may finish a frame after the error is
    // reported.
    Frames(1);
    EXPECT_EQ(GetWorld().SceneCount(), 1);
    EXPECT_EQ(GetWorld().ObjectCount(), objectsBefore);

    // Refused at once, without waiting for a frame.
    auto outOfRange = Scenes().LoadSceneAsync(7);
    EXPECT_TRUE(outOfRange->IsDone());
    EXPECT_NE(outOfRange->Error().find("not in the build list"), std::string::npos);
    auto negative = Scenes().LoadSceneAsync(-1);
    EXPECT_TRUE(negative->Failed());
    // A null scene still yields an operation to query, one that is done and failed.
    auto notLoaded = Scenes().UnloadSceneAsync(nullptr);
    EXPECT_TRUE(notLoaded->IsDone());
    EXPECT_TRUE(notLoaded->Failed());
    EXPECT_FALSE(Scenes().Busy());
}

TEST_F(SceneManagerTest, PrefabCopiesAtRunTimeHaveTheirOwnReferences)
{
    ASSERT_TRUE(Boot(RegisterTypes));
    GameObject* first = Scenes().Instantiate("prefabs/Turret.prefab.json");
    GameObject* second = Scenes().Instantiate("prefabs/Turret.prefab.json");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    EXPECT_EQ(first->Name(), "Turret");
    // Each copy must point at its own Barrel. If ids were resolved across copies, the second
    // Beacon could end up aiming at the first turret's child.
    EXPECT_EQ(first->GetComponent<Beacon>()->Target.Get(), &first->GetTransform().Find("Barrel")->GetGameObject());
    EXPECT_EQ(second->GetComponent<Beacon>()->Target.Get(), &second->GetTransform().Find("Barrel")->GetGameObject());
    EXPECT_TRUE(first->GetComponent<Beacon>()->TargetSeenInAwake);
    EXPECT_EQ(Beacon::Awakes, 2);  // woken as soon as they exist
    EXPECT_EQ(first->GetScene(), GetWorld().ActiveScene());

    GameObject* boot = GetWorld().Find("Boot");
    GameObject* child = Scenes().Instantiate("prefabs/Turret.prefab.json", &boot->GetTransform());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetTransform().Parent(), &boot->GetTransform());
    // The third turret is a child of Boot and so is not a root: Boot plus two free copies makes 3.
    EXPECT_EQ(GetWorld().ActiveScene()->RootObjects().size(), 3u);  // Boot and the two free copies
}

TEST_F(SceneManagerTest, BrokenPrefabsAreRefusedWithAMessage)
{
    ASSERT_TRUE(Boot(RegisterTypes));
    const size_t objectsBefore = GetWorld().ObjectCount();
    struct Case
    {
        const char* Path;
        std::vector<std::string> Expected;
    };
    const Case cases[] = {
        {"prefabs/Missing.prefab.json", {"prefabs/Missing.prefab.json", "file not found"}},
        {"prefabs/Broken.prefab.json", {"prefabs/Broken.prefab.json", "object 'Broken'", "field 'target'", "'nobody'"}},
        {"../outside.prefab.json", {"../outside.prefab.json", "not a path inside the asset folder"}},
        {"", {"not a path inside the asset folder"}},
    };
    for (const auto& c : cases)
    {
        // Names the path in failure output, since all cases share the same checks.
        SCOPED_TRACE(c.Path);
        std::string error;
        EXPECT_EQ(Scenes().Instantiate(c.Path, nullptr, &error), nullptr);
        for (const auto& part : c.Expected)
            EXPECT_NE(error.find(part), std::string::npos) << error;
        Frames(1);
        EXPECT_EQ(GetWorld().ObjectCount(), objectsBefore);
    }
    // The Beacon in the broken prefab must neither wake nor end, so a refused copy leaves no trace
    // in game code.
    EXPECT_EQ(Beacon::Awakes, 0);
    EXPECT_EQ(Beacon::Destroys, 0);
}
