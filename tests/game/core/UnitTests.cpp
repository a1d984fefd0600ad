#include "engine/navigation/NavInputGeometry.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavigationWorld.h"
#include "game/core/flow/GameC.h"
#include "game/core/pools/PoolGenerator.h"
#include "game/core/pools/PoolManager.h"
#include "game/core/pools/PoolObject.h"
#include "game/core/units/UnitAnimationController.h"
#include "game/core/units/UnitMovement.h"
#include "game/core/units/UnitUI.h"
#include "tests/core/ProjectFixture.h"

namespace
{
    // ASSERT macros need a void function, so StartWalkers hands its result over through the
    // movement member instead of returning it.
    class UnitTest : public ProjectFixture
    {
    protected:
        // A 30 x 30 floor with a walker on it.
        void StartWalkers()
        {
            // The later numbers depend on these values: speed 6 with acceleration 40 reaches full
            // speed in 0.15 s, and a turn takes 1 s.
            StartProject({{"objects",
                           {{{"name", "Walker"},
                             {"position", {-10, 0, -10}},
                             {"components",
                              {{{"type", "NavMeshAgent"}, {"speed", 6.0}, {"acceleration", 40.0}, {"stoppingDistance", 0.5}},
                               {{"type", "UnitMovement"}, {"rotationDuration", 1.0}}}}}}}});
            Engine::NavInputGeometry geometry;
            // The plane is centred on the origin, so its edges lie at 15 and -15 and the walker at
            // (-10, -10) starts well inside.
            geometry.AddPlane(glm::vec3(0.0f), 30.0f, 30.0f);
            Engine::NavMeshData data;
            std::string error;
            ASSERT_TRUE(Engine::NavMeshBuilder::Build(geometry, {}, data, &error)) << error;
            ASSERT_TRUE(World().GetService<Engine::NavigationWorld>()->SetNavMesh(data, &error)) << error;
            Frame();
            movement = Object("Walker")->GetComponent<UnitMovement>();
            ASSERT_NE(movement, nullptr);
        }

        // Runs GoToPoint as a caller's routine would and reports when it ended.
        class Driver : public Engine::Component
        {
        public:
            // Set Unit and Target straight after AddComponent and before the next frame, because
            // Start launches the routine that reads them.
            UnitMovement* Unit = nullptr;
            glm::vec3 Target{0.0f};
            // Handed on to GoToPoint unchanged. Left empty, as in the plain walk, it asks for no
            // particular direction.
            std::optional<glm::vec3> Facing;
            // World time is not negative, so -1 can mean "not there yet" and a loop can poll for a
            // value below zero.
            double ArrivedAt = -1.0;
            void Start() override { StartRoutine(Go()); }

        private:
            Engine::Routine Go()
            {
                co_await Unit->GoToPoint(Target, Facing);
                ArrivedAt = GetWorld().GetTime().TimeSinceStart();
            }
        };

        UnitMovement* movement = nullptr;
    };
}

TEST_F(UnitTest, WalksToAPointAndArrivesWithinTheTolerance)
{
    StartWalkers();
    auto* driver = World().CreateGameObject("Driver")->AddComponent<Driver>();
    driver->Unit = movement;
    driver->Target = {8, 0, 6};
    // The way from (-10, -10) to (8, 6) is about 24.1 units, roughly 4 s at speed 6. The limit of
    // 600 frames keeps a walker that gets stuck from hanging the test.
    for (int i = 0; i < 600 && driver->ArrivedAt < 0; ++i)
        Frame();
    ASSERT_GE(driver->ArrivedAt, 0.0) << "never arrived";
    glm::vec3 at = movement->GetTransform().Position();
    // The unit may halt short of the point by its stopping distance of 0.5 times DeltaCritical;
    // the extra 0.05 below allows for the last step.
    float tolerance = movement->Agent()->StoppingDistance() * movement->DeltaCritical();
    EXPECT_LT(glm::length(at - glm::vec3(8, 0, 6)), tolerance + 0.05f);
}

TEST_F(UnitTest, FacingFirstTurnsInPlaceForTheRotationTime)
{
    StartWalkers();
    auto* driver = World().CreateGameObject("Driver")->AddComponent<Driver>();
    driver->Unit = movement;
    // This target lies straight along +x from the start, so the requested facing and the walking
    // direction agree and Forward().x can be checked after the turn.
    driver->Target = {10, 0, -10};
    driver->Facing = glm::vec3(1, 0, 0);
    glm::vec3 start = movement->GetTransform().Position();
    // 0.8 s is inside the 1 s turn. The next 0.6 s brings the total to 1.4 s, which leaves about
    // 0.4 s of walking, far more than the 0.2 units asked for.
    Run(0.8f);
    EXPECT_LT(glm::length(movement->GetTransform().Position() - start), 0.05f);  // still turning
    EXPECT_TRUE(movement->Agent()->IsStopped());
    Run(0.6f);
    EXPECT_FALSE(movement->Agent()->IsStopped());
    EXPECT_GT(glm::length(movement->GetTransform().Position() - start), 0.2f);  // walking now
    EXPECT_GT(movement->GetTransform().Forward().x, 0.9f);
}

TEST_F(UnitTest, ReachablePointsAreOnOrNearTheMesh)
{
    StartWalkers();
    // A point half a unit above the floor still counts as reachable, while 1.5 units sideways or 5
    // units up does not.
    EXPECT_TRUE(movement->CanReachPoint({3, 0, 3}));
    EXPECT_TRUE(movement->CanReachPoint({3, 0.5f, 3}));
    EXPECT_FALSE(movement->CanReachPoint({16.5f, 0, 0}));  // 1.5 units off the edge
    EXPECT_FALSE(movement->CanReachPoint({0, 5, 0}));
}

TEST_F(UnitTest, StopHaltsWhereTheUnitStands)
{
    StartWalkers();
    auto* driver = World().CreateGameObject("Driver")->AddComponent<Driver>();
    driver->Unit = movement;
    driver->Target = {10, 0, 10};
    Run(0.5f);
    movement->StopMovement();
    glm::vec3 stoppedAt = movement->GetTransform().Position();
    Run(1.0f);
    // Another second at speed 6 would cover 6 units, so 0.6 leaves room for braking but not for
    // walking on.
    EXPECT_LT(glm::length(movement->GetTransform().Position() - stoppedAt), 0.6f);
    // Halting must not leave the agent's stopped flag set, unlike the turn in place, which holds
    // it for its whole duration.
    EXPECT_FALSE(movement->Agent()->IsStopped());
}

TEST(UnitAnimation, SpeedMapsToMovingAndMultiplier)
{
    // The controller is used without a game object, so SpeedMultiplierFor must work from its
    // argument alone.
    UnitAnimationController controller;
    struct Case
    {
        float SquaredSpeed;
        float Multiplier;
    };
    // Up to and including 0.1 the multiplier is 1. Above that it rises in a line from 0.1 to 1 at
    // 10 and stays there: for 4, 0.1 + 3.9 * 0.9 / 9.9 = 0.4545. The 0.11 case pins the jump down
    // just past the threshold.
    for (const Case& c :
         {Case{0.0f, 1.0f}, Case{0.1f, 1.0f}, Case{0.11f, 0.1009f}, Case{4.0f, 0.4545f}, Case{10.0f, 1.0f}, Case{50.0f, 1.0f}})
        EXPECT_NEAR(controller.SpeedMultiplierFor(c.SquaredSpeed), c.Multiplier, 1e-3f) << "s = " << c.SquaredSpeed;
}

TEST_F(UnitTest, FloatingPanelHideThenShowEndsShown)
{
    StartProject({{"objects",
                   {{{"name", "Unit"},
                     {"components", {{{"type", "UnitUI"}, {"unitCanvas", {{"ref", "Panel"}}}}}},
                     {"children", {{{"name", "Panel"}, {"scale", {0, 0, 0}}}}}}}}});
    Frame();
    auto* panel = Object("Unit")->GetComponent<UnitUI>();
    Engine::GameObject* canvas = Object("Panel");
    panel->Show();
    // 0.4 s is long enough for the panel to grow from its starting scale of 0 to exactly 1.
    Run(0.4f);
    EXPECT_FLOAT_EQ(canvas->GetTransform().LocalScale().x, 1.0f);
    panel->Hide();
    panel->Show();  // kills the shrink before it can switch the panel off
    Run(0.4f);
    EXPECT_TRUE(canvas->ActiveSelf());
    EXPECT_FLOAT_EQ(canvas->GetTransform().LocalScale().x, 1.0f);
    panel->HideInstant();
    // No frame runs in between, so HideInstant has to switch the canvas off within the call.
    EXPECT_FALSE(canvas->ActiveSelf());
}

TEST_F(UnitTest, PoolsHoldTheirFullCountAfterALevelStarts)
{
    nlohmann::json coin = {{"name", "CoinIcon"}, {"components", {{{"type", "PoolObject"}}}}};
    StartProject(
        {{"objects",
          {{{"name", "Game"}, {"components", {{{"type", "GameC"}}}}},
           {{"name", "Pools"},
            {"components",
             {{{"type", "PoolManager"}},
              {{"type", "PoolGenerator"}, {"pools", {{{"name", "Coin"}, {"prefab", "prefabs/Coin.prefab.json"}, {"count", 5}}}}}}}}}}},
        {{"prefabs/Coin.prefab.json", coin}});
    Frame();
    PoolManager* pools = PoolManager::Instance();
    ASSERT_NE(pools, nullptr);
    // The prefab path is the pool's key, not the name "Coin" given to the generator.
    const std::string key = "prefabs/Coin.prefab.json";
    EXPECT_EQ(pools->IdleCount(key), 5u);
    pools->CreatePool(key, 9);  // a second pool for the same template changes nothing
    EXPECT_EQ(pools->IdleCount(key), 5u);

    PoolObject* a = pools->ReuseObject(key, {1, 2, 3}, glm::quat(1, 0, 0, 0));
    PoolObject* b = pools->ReuseObject(key, {4, 5, 6}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(a->GetGameObject().ActiveSelf());
    EXPECT_EQ(a->GetTransform().Position(), glm::vec3(1, 2, 3));
    // Two of the five copies are out, which leaves 3 idle.
    EXPECT_EQ(pools->IdleCount(key), 3u);

    // Returning twice enqueues once; a second delayed return while one is pending is ignored.
    a->Destroy();
    a->Destroy();
    EXPECT_EQ(pools->IdleCount(key), 4u);
    // The pending 0.5 s return wins over the later 0.1 s one: the copy is still active after 0.2 s
    // and gone after 0.6 s.
    b->Destroy(0.5f);
    b->Destroy(0.1f);
    Run(0.2f);
    EXPECT_TRUE(b->GetGameObject().ActiveSelf());
    Run(0.4f);
    EXPECT_FALSE(b->GetGameObject().ActiveSelf());
    EXPECT_EQ(pools->IdleCount(key), 5u);

    // A level start sends every copy home.
    for (int i = 0; i < 3; ++i)
        pools->ReuseObject(key, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(pools->IdleCount(key), 2u);
    // No frame follows the event, so the three copies that are out must be back by the time Invoke
    // returns, which takes the count from 2 to 5.
    GameC::Instance()->OnLevelStartLoading.Invoke(1);
    EXPECT_EQ(pools->IdleCount(key), 5u);
}

TEST_F(UnitTest, PoolHandsOutTheOldestIdleCopyRoundAfterRound)
{
    nlohmann::json coin = {{"name", "CoinIcon"}, {"components", {{{"type", "PoolObject"}}}}};
    StartProject(
        {{"objects",
          {{{"name", "Pools"},
            {"components",
             {{{"type", "PoolManager"}},
              {{"type", "PoolGenerator"}, {"pools", {{{"name", "Coin"}, {"prefab", "prefabs/Coin.prefab.json"}, {"count", 5}}}}}}}}}}},
        {{"prefabs/Coin.prefab.json", coin}});
    Frame();
    PoolManager* pools = PoolManager::Instance();
    ASSERT_NE(pools, nullptr);
    const std::string key = "prefabs/Coin.prefab.json";
    std::vector<PoolObject*> out;
    for (int i = 0; i < 5; ++i)
        out.push_back(pools->ReuseObject(key, glm::vec3(0.0f), glm::quat(1, 0, 0, 0)));
    ASSERT_EQ(pools->IdleCount(key), 0u);
    EXPECT_EQ(pools->ReuseObject(key, glm::vec3(0.0f), glm::quat(1, 0, 0, 0)), nullptr) << "a used-up pool does not grow";
    // Copies go home in a shuffled order, some twice, for more rounds than the pool holds: each
    // round hands them out again in the order they came back.
    for (int round = 0; round < 12; ++round)
    {
        const int order[3] = {(round + 2) % 5, round % 5, (round + 4) % 5};
        for (int at : order)
        {
            out[static_cast<size_t>(at)]->Destroy();
            out[static_cast<size_t>(at)]->Destroy();
        }
        ASSERT_EQ(pools->IdleCount(key), 3u) << "round " << round;
        for (int at : order)
            EXPECT_EQ(pools->ReuseObject(key, glm::vec3(0.0f), glm::quat(1, 0, 0, 0)), out[static_cast<size_t>(at)]) << "round " << round;
        EXPECT_EQ(pools->IdleCount(key), 0u);
    }
}
