#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/foundation/AutoDestroy.h"

#include <gtest/gtest.h>

namespace
{
    void StepFor(Engine::World& world, float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
            world.Step(1.0f / 60.0f);
    }
}

// A short-lived effect goes a second after it is shown; one pooled away early starts its
// second over when it is shown again.
TEST(AutoDestroyTest, DestroysItsObjectASecondAfterEachActivation)
{
    Engine::World world(1);
    world.CreateScene("Level", "", 1);
    Engine::GameObject* spark = world.CreateGameObject("Spark");
    spark->AddComponent<AutoDestroy>();
    Engine::Ref<Engine::GameObject> alive(spark);
    StepFor(world, 0.5f);
    spark->SetActive(false);
    StepFor(world, 1.0f);
    ASSERT_NE(alive.Get(), nullptr) << "hidden, its timer stopped";
    spark->SetActive(true);
    StepFor(world, 0.9f);
    ASSERT_NE(alive.Get(), nullptr);
    StepFor(world, 0.2f);
    EXPECT_EQ(alive.Get(), nullptr);
}
