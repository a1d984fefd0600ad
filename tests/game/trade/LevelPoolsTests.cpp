#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/pools/PoolManager.h"
#include "game/core/pools/PoolObject.h"
#include "game/level/SceneController.h"
#include "game/production/Extractor.h"
#include "game/production/ExtractorsController.h"
#include "game/production/Product.h"
#include "game/trade/MoneyStack.h"
#include "game/trade/SellController.h"
#include "tests/core/ShippedGame.h"

#include <gtest/gtest.h>

namespace
{
    const char* Bottle = "prefabs/production/JuiceBottle.prefab.json";
    const char* Banknote = "prefabs/trade/Banknote.prefab.json";

    const char* OneMachineSave =
        R"({"Game":{"IsBasicTutorialComplete":{"Value":true},"IsGrassTutorialComplete":{"Value":true},)"
        R"("IsPurchaseTutorialComplete":{"Value":true},"IsUpgradeTutorialComplete":{"Value":true},"Level":{"Value":1},)"
        R"("Coins":{"Value":0}},"UpgradeData":{"ExtractorsData":{"Extractors":[{"Capacity":{"Value":0},"Income":{"Value":0}}]}}})";
}

// The first level makes its bottles and banknotes from pools built when it starts, and a note that
// flew off as a coin goes home whole, ready to be stacked again at its own size.
TEST(LevelPools, BottlesAndNotesComeFromTheLevelsPoolsAndGoBackWhenDone)
{
    ShippedGame game;
    std::string error;
    ASSERT_TRUE(game.Start(2, &error, OneMachineSave)) << error;
    game.Run(2.0f);
    PoolManager* pools = PoolManager::InstanceOrNull();
    ASSERT_NE(pools, nullptr);
    ASSERT_TRUE(pools->HasPool(Bottle));
    ASSERT_TRUE(pools->HasPool(Banknote));
    const size_t bottles = pools->IdleCount(Bottle);
    const size_t notes = pools->IdleCount(Banknote);
    EXPECT_GE(bottles, 40u);
    EXPECT_GE(notes, 60u);

    SceneController* level = SceneController::InstanceOrNull();
    ASSERT_NE(level, nullptr);
    Extractor* machine = level->ExtractorsController()->Extractors().front().Get();
    ASSERT_TRUE(machine != nullptr && machine->IsInitialized());
    machine->ProduceJuice(machine->ExtractedTaste());
    Product* made = machine->ProductStack().Top();
    ASSERT_NE(made, nullptr);
    PoolObject* pooled = made->GetGameObject().GetComponent<PoolObject>();
    ASSERT_NE(pooled, nullptr);
    EXPECT_TRUE(pooled->IsPooled());
    EXPECT_EQ(pools->IdleCount(Bottle), bottles - 1);

    SellController* counter = level->SellController();
    MoneyStack* money = counter->MoneyStack();
    ASSERT_NE(money, nullptr);
    counter->AddMoney(50, counter->GetTransform().Position());
    EXPECT_EQ(money->Count(), 5);
    EXPECT_EQ(pools->IdleCount(Banknote), notes - 5);
    money->CollectAllMoney();
    game.Run(4.0f);
    EXPECT_EQ(pools->IdleCount(Banknote), notes) << "every note flew off and went home";

    // A note shrinks to nothing on its way out; handed out again, it is whole.
    PoolObject* note = pools->ReuseObject(Banknote, {0, 1, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(note, nullptr);
    const glm::vec3 whole = note->GetTransform().LocalScale();
    note->GetTransform().SetLocalScale(glm::vec3(0.0f));
    PoolObject::Release(note->GetGameObject());
    EXPECT_FALSE(note->GetGameObject().ActiveSelf());
    PoolObject* again = nullptr;
    while (again != note && pools->IdleCount(Banknote) > 0)
        again = pools->ReuseObject(Banknote, {0, 1, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_EQ(again, note);
    EXPECT_EQ(note->GetTransform().LocalScale(), whole);
}
