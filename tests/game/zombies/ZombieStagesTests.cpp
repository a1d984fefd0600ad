#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "game/Game.h"
#include "game/services/AnalyticsHelper.h"
#include "game/zombies/ZombieAnimationController.h"
#include "tests/core/ShippedGame.h"
#include "tests/game/zombies/ZombieFixture.h"

namespace
{
    class ZombieStagesTest : public ZombieFixture
    {
    };
}

TEST_F(ZombieStagesTest, StackingRemovesAHarpoonShellAndANettedZombieHasNone)
{
    for (bool harpooned : {true, false})
    {
        SCOPED_TRACE(harpooned ? "harpooned" : "netted");
        StartLevel();
        Zombie* zombie = Alone();
        Engine::GameObject* shell = World().CreateGameObject("Shell");
        zombie->Kill();
        if (harpooned)
            zombie->OnHarpooned({0, 0, 5}, shell);
        else
            zombie->OnNet();
        EXPECT_TRUE(zombie->AnimationController()->IsRagDoll());
        EXPECT_EQ(zombie->Shell(), harpooned ? shell : nullptr);
        if (!harpooned)
        {
            EXPECT_TRUE(zombie->HipRB()->IsKinematic()) << "the net carries the body";
        }
        Engine::Ref<Engine::GameObject> held(shell);
        zombie->Stack();
        EXPECT_FALSE(zombie->AnimationController()->IsRagDoll());
        Run(0.3f);
        if (harpooned)
        {
            ASSERT_NE(held.Get(), nullptr);
            EXPECT_LT(shell->GetTransform().LocalScale().x, 1.0f);
        }
        Run(0.3f);
        EXPECT_EQ(held.Get() == nullptr, harpooned) << "the stuck shell shrinks away in half a second";
        EXPECT_EQ(zombie->Shell(), nullptr);

        zombie->OnCollector();
        EXPECT_EQ(zombie->GetGameObject().Layer(), 15) << "Facilities";
        EXPECT_TRUE(zombie->AnimationController()->IsRagDoll());
        Engine::Ref<Zombie> alive(zombie);
        zombie->OnJuiced();
        Frame();
        EXPECT_EQ(alive.Get(), nullptr);
        if (!harpooned)
            break;
        TearDown();
    }
}

// The shipped zombies fall as rag dolls when harpooned and stand up on the stack where they fell.
TEST(LevelOneZombieBodies, AHarpoonedZombieFallsAsARagDollAndIsStackedWhereItLies)
{
    ShippedGame game;
    std::string error;
    ASSERT_TRUE(game.Start(4, &error)) << error;
    auto run = [&](float seconds) { game.Run(seconds); };
    run(2.0f);
    ZombieManager* manager = SceneController::InstanceOrNull()->ZombieManager();
    Zombie* zombie = manager->Zombies().front();
    auto* animation = zombie->AnimationController();
    ASSERT_EQ(animation->RagdollRBs().size(), 7u);
    ASSERT_NE(zombie->HipRB(), nullptr);
    for (const auto& body : animation->RagdollRBs())
        EXPECT_TRUE(body->IsKinematic());
    const float standingHip = zombie->HipTransform()->Position().y;

    zombie->Kill();
    zombie->OnHarpooned({0, 0, 20}, nullptr);
    for (const auto& body : animation->RagdollRBs())
        EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(animation->ActiveTrailParticle()->IsPlaying());
    run(2.0f);
    glm::vec3 lying = zombie->HipTransform()->Position();
    EXPECT_LT(lying.y, standingHip - 0.4f) << "the body fell";
    EXPECT_GT(lying.y, -0.2f) << "and lies on the ground, not under it";

    zombie->Stack();
    EXPECT_NEAR(glm::distance(zombie->GetTransform().Position(), lying), 0.0f, 1e-3f) << "the root caught up with the body";
    EXPECT_EQ(zombie->HipTransform()->LocalPosition(), glm::vec3(0.0f));
    for (const auto& body : animation->RagdollRBs())
        EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(animation->ActiveTrailParticle()->IsPlaying());
}
