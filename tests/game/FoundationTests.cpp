#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/core/foundation/ImprovedBehaviour.h"
#include "game/core/foundation/SceneSingleton.h"
#include "game/level/SceneController.h"
#include "tests/game/GameTest.h"

namespace
{
    class ProbeSingleton : public SceneSingleton<ProbeSingleton>
    {
    };

    class CachingBehaviour : public ImprovedBehaviour
    {
    };

    class Part : public Engine::Component
    {
    };
}

class FoundationTest : public GameTest
{
};

TEST_F(FoundationTest, FirstSingletonStaysRegisteredAndLaterOnesStayAliveUnregistered)
{
    Engine::World world{1};
    ProbeSingleton* first = world.CreateGameObject("First")->AddComponent<ProbeSingleton>();
    ProbeSingleton* second = world.CreateGameObject("Second")->AddComponent<ProbeSingleton>();
    // Gives any deferred destruction time to happen, so the second component is known to have
    // survived.
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(ProbeSingleton::Instance(), first);
    EXPECT_FALSE(second->IsDestroyed());
    EXPECT_NE(world.Find("Second"), nullptr);

    // Instance never searches: with the first gone the second is not promoted.
    world.Destroy(&first->GetGameObject());
    world.Step(1.0f / 60.0f);
    // Cleared so that the error counts below cover just the one Instance call.
    Engine::Log::ClearEntries();
    EXPECT_EQ(ProbeSingleton::Instance(), nullptr);
    EXPECT_EQ(Engine::Log::CountOf(Engine::LogLevel::Error), 1);
    EXPECT_EQ(Engine::Log::CountContaining("ProbeSingleton is missing"), 1);

    // The place is free, so a new component registers as soon as it is added, although the second
    // one is still alive.
    ProbeSingleton* third = world.CreateGameObject("Third")->AddComponent<ProbeSingleton>();
    EXPECT_EQ(ProbeSingleton::Instance(), third);
}

TEST_F(FoundationTest, LevelSingletonIsMissingBetweenUnloadAndTheNextCopy)
{
    GameRuntime& run = NewGame();
    ASSERT_TRUE(run.Start()) << run.Error();
    ASSERT_GT(run.StepUntil([] { return SceneController::InstanceOrNull() != nullptr; }, 300), 0);
    // A Ref can still be asked after its target is destroyed, when a raw pointer would dangle. It
    // has to read as empty at the end, which shows that the controller found then is a new one.
    Engine::Ref<SceneController> old(SceneController::InstanceOrNull());
    Engine::World& world = run.World();
    ASSERT_EQ(world.SceneCount(), 2);

    auto unload = run.Runtime().Scenes().UnloadSceneAsync(world.GetSceneAt(1));
    ASSERT_GT(run.StepUntil([&] { return unload->IsDone(); }), 0);
    Engine::Log::ClearEntries();
    EXPECT_EQ(SceneController::Instance(), nullptr);
    EXPECT_EQ(SceneController::Instance(), nullptr);
    EXPECT_EQ(Engine::Log::CountContaining("SceneController is missing"), 2) << "every call reports it";

    // This 1 is a build index, whereas the 1 given to GetSceneAt is a position among the loaded
    // scenes.
    auto load = run.Runtime().Scenes().LoadSceneAsync(1);
    ASSERT_GT(run.StepUntil([&] { return load->IsDone(); }), 0);
    Engine::Log::ClearEntries();
    SceneController* next = SceneController::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(old);
    EXPECT_EQ(next->GetGameObject().GetScene()->BuildIndex(), 1);
    EXPECT_EQ(Engine::Log::CountOf(Engine::LogLevel::Error), 0);
}

TEST_F(FoundationTest, CachedLookupAsksAgainUntilTheComponentExists)
{
    Engine::World world{1};
    Engine::GameObject* object = world.CreateGameObject("Holder");
    CachingBehaviour* behaviour = object->AddComponent<CachingBehaviour>();
    // Looked up twice before the part exists: if a miss were cached, the part added below would
    // never be found.
    EXPECT_EQ(behaviour->GetComponent<Part>(), nullptr);
    EXPECT_EQ(behaviour->GetComponent<Part>(), nullptr);

    Part* part = object->AddComponent<Part>();
    EXPECT_EQ(behaviour->GetComponent<Part>(), part);
    EXPECT_EQ(behaviour->GetComponent<Part>(), part);

    // A cached component that dies reads as none, never as a dangling pointer.
    world.Destroy(part);
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(behaviour->GetComponent<Part>(), nullptr);
}
