#include "engine/storage/KeyValueStore.h"
#include "game/hunting/HunterController.h"
#include "game/trade/MoneyStack.h"
#include "game/zombies/Zombie.h"
#include "tests/game/workers/WorkersLevel.h"

#include <nlohmann/json.hpp>

namespace
{
    class LevelOneWorkers : public WorkersLevel
    {
    };
}

// From a stored game with two machines and coins to spare: the character stands on the hunter's
// pad until it is paid; the assistant then catches zombies, hands them in at the collector, reloads
// and leaves again in the same moment.
TEST_F(LevelOneWorkers, TheHiredHunterCatchesZombiesUnloadsThemAndSetsOutAgain)
{
    StoredGame stored;
    ASSERT_NO_FATAL_FAILURE(StartGame(&stored));
    HunterController& hunter = *Hunter().Hunter();
    EXPECT_FALSE(Hunter().IsPursuing()) << "an assistant for sale stands still";

    ASSERT_TRUE(WalkTo(PadOf(*hunters)));
    Run(0.9f);
    EXPECT_EQ(Data().UpgradeData.UnlockedHunters.Value(), 0) << "hired before the pad's delay";
    ASSERT_TRUE(RunUntil([&] { return Data().UpgradeData.UnlockedHunters.Value() == 1; }, 6.0f)) << "standing on the pad never hired it";
    EXPECT_EQ(Data().Game.Coins.Value(), 4000);
    EXPECT_FALSE(hunters->PurchaseTrigger()->GetGameObject().ActiveSelf());
    EXPECT_EQ(hunter.AmmoCounter(), 3);
    EXPECT_TRUE(Hunter().IsPursuing());

    // A catch that finds the harpoons spent sends it home.
    int kills = 0;
    int spentKills = 0;
    int spentKillsSentHome = 0;
    Engine::Subscription counting(hunter.OnKill,
                                  [&](Zombie&)
                                  {
                                      ++kills;
                                      if (hunter.IsAmmoLeft())
                                          return;
                                      ++spentKills;
                                      spentKillsSentHome += Hunter().IsReturning();
                                  });
    // The moment the collector takes the catch, the assistant is already full and off again.
    int drops = 0;
    int handedIn = 0;
    bool leftAtOnce = true;
    Engine::Subscription dropping(hub->Collector()->OnZombieAdded,
                                  [&]
                                  {
                                      if (hub->Collector()->ZombiesOutside() == 0)
                                          return;  // someone else's empty drop
                                      ++drops;
                                      handedIn += hub->Collector()->ZombiesOutside();
                                      leftAtOnce = leftAtOnce && hunter.AmmoCounter() == 3 && hunter.CarriedZombiesAmount() == 0 &&
                                                   (Hunter().IsPursuing() || Hunter().IsReturning());
                                  });
    const glm::vec3 comePoint = hub->Collector()->AssistantComePoint();
    ASSERT_TRUE(RunUntil([&] { return drops >= 1 && Flat(Hunter().GetTransform().Position(), comePoint) > 3.0f; }, 120.0f))
        << "in two minutes: " << kills << " caught, " << drops << " unloads";
    EXPECT_GE(kills, 1);
    EXPECT_GE(handedIn, 1);
    EXPECT_TRUE(leftAtOnce);
    EXPECT_GE(spentKills, 1) << "it came home with harpoons left";
    EXPECT_EQ(spentKillsSentHome, spentKills);
    EXPECT_EQ(player->ZombieStack().Count(), 0) << "the character carried nothing";
}

// The seller carries the machines' bottles to the counter and customers buy them while the
// character stands aside; both hires are saved, and the next run starts both at work.
TEST_F(LevelOneWorkers, TheHiredSellerFeedsTheCounterAndBothHiresSurviveARestart)
{
    StoredGame stored;
    stored.HunterHired = true;
    ASSERT_NO_FATAL_FAILURE(StartGame(&stored));
    ASSERT_TRUE(Hire(*sellers, Data().UpgradeData.UnlockeSalers)) << "the seller's pad never hired it";
    EXPECT_EQ(Data().Game.Coins.Value(), 4500);
    EXPECT_TRUE(Seller().IsInitialized());
    ASSERT_TRUE(WalkTo({0.0f, 0.0f, 0.5f}));  // out of every pad's way

    int delivered = 0;
    int carriedByCharacter = 0;
    Engine::Subscription counting(hub->SellController()->OnDelivered,
                                  [&]
                                  {
                                      ++delivered;
                                      carriedByCharacter += player->ProductStack().Count();
                                  });
    const int coinsBefore = Data().Game.Coins.Value();
    ASSERT_TRUE(RunUntil([&] { return delivered >= 2 && hub->SellController()->MoneyStack()->Count() > 0; }, 150.0f))
        << delivered << " bottles reached the counter";
    EXPECT_EQ(carriedByCharacter, 0) << "the character never held a bottle";
    EXPECT_EQ(player->ProductStack().Count(), 0);
    EXPECT_EQ(Data().Game.Coins.Value(), coinsBefore) << "banknotes wait on the money stack for the character";

    // The save holds both hires.
    Run(2.0f);
    runtime->Shutdown();
    const nlohmann::json saved = nlohmann::json::parse(runtime->Store().GetString(SaveLoadSystem::DataKey, "{}"));
    EXPECT_EQ(saved["UpgradeData"]["UnlockedHunters"]["Value"], 1);
    EXPECT_EQ(saved["UpgradeData"]["UnlockeSalers"]["Value"], 1);

    ASSERT_NO_FATAL_FAILURE(StartGame(nullptr));
    EXPECT_EQ(Data().UpgradeData.UnlockedHunters.Value(), 1);
    EXPECT_EQ(Data().UpgradeData.UnlockeSalers.Value(), 1);
    EXPECT_FALSE(hunters->PurchaseTrigger()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(sellers->PurchaseTrigger()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Hunter().IsPursuing()) << "the hired hunter sets out at the level start";
    EXPECT_EQ(Hunter().Hunter()->AmmoCounter(), 3);
    Produce(*Machine(0));
    Frame();
    EXPECT_TRUE(Seller().IsWorking()) << "the hired seller answers the first bottle";
    EXPECT_EQ(Seller().ActiveExtractor(), Machine(0));
}
