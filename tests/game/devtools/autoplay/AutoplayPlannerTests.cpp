#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/devtools/autoplay/AutoplayPerception.h"
#include "game/devtools/autoplay/AutoplayPlanner.h"
#include "game/production/Extractor.h"
#include "game/upgrades/UpgradableProperty.h"
#include "game/zombies/Zombie.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    struct AnyUpgrade : UpgradableProperty
    {
        StoredValue<int>* GetLevel() const override { return nullptr; }
    };

    // The planner reads only the snapshot: a level is a handful of objects standing for its pads.
    struct AutoplayPlannerTest : ::testing::Test
    {
        Engine::World world{1};
        AutoplaySettings settings;
        AutoplayPerception perception{world};
        Engine::GameObject* payPad = nullptr;
        Engine::GameObject* hirePad = nullptr;
        Engine::GameObject* shopPad = nullptr;
        Engine::GameObject* collector = nullptr;
        Engine::GameObject* bottlePad = nullptr;
        Engine::GameObject* counter = nullptr;
        Engine::GameObject* moneyPad = nullptr;
        Zombie* prey = nullptr;
        Extractor* machine = nullptr;
        AnyUpgrade upgrade;

        void SetUp() override
        {
            world.CreateScene("Level", "", 0);
            payPad = world.CreateGameObject("PayPad");
            hirePad = world.CreateGameObject("HirePad");
            shopPad = world.CreateGameObject("ShopPad");
            collector = world.CreateGameObject("CollectorPad");
            bottlePad = world.CreateGameObject("BottlePad");
            counter = world.CreateGameObject("Counter");
            moneyPad = world.CreateGameObject("MoneyPad");
            prey = world.CreateGameObject("Zombie")->AddComponent<Zombie>();
            machine = world.CreateGameObject("Machine")->AddComponent<Extractor>();
        }

        // In the base with nothing to do: no coins, nothing carried, nothing in sight.
        AutoplaySnapshot Idle() const
        {
            AutoplaySnapshot seen;
            seen.Now = 100.0;
            seen.HasSave = true;
            seen.CollectorPad = collector;
            seen.HasSeller = true;
            seen.DeliverPad = counter;
            seen.MoneyPad = moneyPad;
            seen.HasMoney = true;
            seen.HasHunter = true;
            seen.AmmoLeft = true;
            seen.CarryLimit = 3;
            seen.HasHealth = true;
            seen.Health = seen.MaxHealth = 100;
            seen.PreyLooked = true;
            return seen;
        }
    };
}

// The order of the plan: pay the next extractor, hire, buy an upgrade when rich, then the loop.
TEST_F(AutoplayPlannerTest, ChoosesTheFirstTaskOfThePlanThatTheLevelAllows)
{
    struct Case
    {
        const char* what;
        std::function<void(AutoplaySnapshot&)> set;
        AutoplayTask expected;
    };
    const Case cases[] = {
        {"nothing to do", [](AutoplaySnapshot&) {}, AutoplayTask::Wait},
        {"coins cover the extractor",
         [&](AutoplaySnapshot& s)
         {
             s.PayPad = payPad;
             s.ExtractorPrice = 100;
             s.Coins = 100;
             s.HirePad = hirePad;
         },
         AutoplayTask::PayExtractor},
        {"coins short of the extractor: hire instead",
         [&](AutoplaySnapshot& s)
         {
             s.PayPad = payPad;
             s.ExtractorPrice = 500;
             s.Coins = 100;
             s.HirePad = hirePad;
         },
         AutoplayTask::Hire},
        {"rich beside an upgrade's price",
         [&](AutoplaySnapshot& s)
         {
             s.Coins = 300;
             s.Upgrade = {&upgrade, shopPad, 100};
         },
         AutoplayTask::Upgrade},
        {"not rich enough: the loop goes on",
         [&](AutoplaySnapshot& s)
         {
             s.Coins = 299;
             s.Upgrade = {&upgrade, shopPad, 100};
             s.ZombiesEmpty = false;
         },
         AutoplayTask::DropZombies},
        {"an upgrade would eat the extractor's reserve",
         [&](AutoplaySnapshot& s)
         {
             s.Coins = 300;
             s.PayPad = payPad;
             s.ExtractorPrice = 500;  // 300 - 100 < 0.5 * 500
             s.Upgrade = {&upgrade, shopPad, 100};
         },
         AutoplayTask::Wait},
        {"bottles waiting and hands free",
         [&](AutoplaySnapshot& s)
         {
             s.BottleMachine = machine;
             s.BottlePad = bottlePad;
         },
         AutoplayTask::PickUpBottles},
        {"hands full of bottles: deliver",
         [&](AutoplaySnapshot& s)
         {
             s.BottleMachine = machine;
             s.ProductsFull = true;
             s.ProductsEmpty = false;
         },
         AutoplayTask::Deliver},
        {"money on the counter", [](AutoplaySnapshot& s) { s.MoneyEmpty = false; }, AutoplayTask::CollectMoney},
        {"a zombie to hunt", [&](AutoplaySnapshot& s) { s.Prey = prey; }, AutoplayTask::Hunt},
        {"out hunting with ammunition",
         [&](AutoplaySnapshot& s)
         {
             s.PlayerZone = Zone::Hunt;
             s.Prey = prey;
         },
         AutoplayTask::Hunt},
        {"out hunting, gun empty",
         [&](AutoplaySnapshot& s)
         {
             s.PlayerZone = Zone::Hunt;
             s.Prey = prey;
             s.AmmoLeft = false;
         },
         AutoplayTask::GoHome},
        {"out hunting, arms full",
         [&](AutoplaySnapshot& s)
         {
             s.PlayerZone = Zone::Hunt;
             s.Prey = prey;
             s.HunterCarried = 3;
         },
         AutoplayTask::GoHome},
        {"out hunting, hurt",
         [&](AutoplaySnapshot& s)
         {
             s.PlayerZone = Zone::Hunt;
             s.Prey = prey;
             s.Health = 34;
         },
         AutoplayTask::GoHome},
        {"out hunting, nothing in sight, coins for the extractor",
         [&](AutoplaySnapshot& s)
         {
             s.PlayerZone = Zone::Hunt;
             s.PayPad = payPad;
             s.ExtractorPrice = 100;
             s.Coins = 100;
         },
         AutoplayTask::GoHome},
    };
    for (const Case& c : cases)
    {
        AutoplayPlanner planner(settings, false);
        AutoplaySnapshot seen = Idle();
        c.set(seen);
        EXPECT_EQ(AutoplayTaskName(planner.Choose(seen)), std::string(AutoplayTaskName(c.expected))) << c.what;
    }
}

// A pad where nothing moves any more is left, and left out of the next choice for a while.
TEST_F(AutoplayPlannerTest, APadWhereNothingMovesIsLeftAndCooledDown)
{
    AutoplayPlanner planner(settings, false);
    AutoplaySnapshot seen = Idle();
    seen.ZombiesEmpty = false;
    seen.ZombiesCarried = 4;
    seen.Arrived = true;
    ASSERT_EQ(planner.Choose(seen), AutoplayTask::DropZombies);
    planner.Begin(AutoplayTask::DropZombies, seen, perception);
    EXPECT_EQ(planner.Goal().Pad.Get(), collector);

    // Zombies leave the hands while standing there: still at it.
    for (int carried : {4, 3, 2, 2})
    {
        seen.Now += 1.0;
        seen.ZombiesCarried = carried;
        EXPECT_TRUE(planner.StillDoing(seen)) << carried;
    }
    // Then nothing moves for longer than the idle time.
    seen.Now += settings.IdleSeconds;
    EXPECT_FALSE(planner.StillDoing(seen));
    EXPECT_TRUE(planner.Cooldowns().Cooling(collector, seen.Now));
    EXPECT_EQ(planner.Choose(seen), AutoplayTask::Wait);
    seen.Now += settings.ShopCooldownSeconds;
    EXPECT_EQ(planner.Choose(seen), AutoplayTask::DropZombies);
}
