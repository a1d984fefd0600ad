#include "engine/navigation/NavMeshAgent.h"
#include "engine/scene/SceneManager.h"
#include "game/core/units/UnitMovement.h"
#include "game/hunting/HunterController.h"
#include "game/production/Product.h"
#include "game/trade/SellPoint.h"
#include "game/zombies/Zombie.h"
#include "game/zombies/ZombieManager.h"
#include "tests/game/workers/WorkersLevel.h"

#include <algorithm>
#include <map>

namespace
{
    class WorkerBehaviour : public WorkersLevel
    {
    protected:
        Product* Bottle(Taste taste)
        {
            Engine::GameObject* copy =
                runtime->GetWorld().GetService<Engine::SceneManager>()->Instantiate("prefabs/production/JuiceBottle.prefab.json");
            Product* product = copy != nullptr ? copy->GetComponent<Product>() : nullptr;
            if (product != nullptr)
                product->Init(taste, 1.0f, hub->TasteDataProvider());
            return product;
        }
        // The character stands on a machine's pick-up pad until it has taken every bottle.
        bool EmptyByHand(Extractor& machine)
        {
            Engine::GameObject* pad = Descendant(machine.GetGameObject(), "PickUpPad");
            if (pad == nullptr)
                return false;
            player->GetTransform().SetPosition(pad->GetTransform().Position());
            // The pick-up reports the machine empty one step after taking the last bottle.
            return RunUntil([&] { return machine.ProductStack().IsEmpty() && !Seller().IsReady(machine); }, 4.0f);
        }
        static Engine::GameObject* Descendant(Engine::GameObject& at, const std::string& name)
        {
            for (auto* child : at.GetTransform().Children())
            {
                if (child->GetGameObject().Name() == name)
                    return &child->GetGameObject();
                if (auto* found = Descendant(child->GetGameObject(), name))
                    return found;
            }
            return nullptr;
        }
        glm::vec3 WaitPoint() { return sellers->WaitPoint()->GetTransform().Position(); }
    };
}

// With no machine bought the hunter level is -1: nothing qualifies, so the assistant walks to the
// collector's come point and waits there with its harpoons.
TEST_F(WorkerBehaviour, WithNoMachineBoughtTheHunterWaitsAtTheComePoint)
{
    StoredGame stored;
    stored.Extractors = 0;
    stored.HunterHired = true;
    ASSERT_NO_FATAL_FAILURE(StartGame(&stored));
    EXPECT_EQ(Hunter().Hunter()->Level(), -1);
    const glm::vec3 comePoint = hub->Collector()->AssistantComePoint();
    ASSERT_TRUE(RunUntil([&] { return Flat(Hunter().GetTransform().Position(), comePoint) < 0.6f; }, 20.0f));
    Run(5.0f);
    EXPECT_LT(Flat(Hunter().GetTransform().Position(), comePoint), 0.6f);
    EXPECT_FALSE(Hunter().IsPursuing());
    EXPECT_TRUE(Hunter().IsReturning());
    EXPECT_EQ(Hunter().Hunter()->AmmoCounter(), 3);
}

// A hired hunter starts the level with three harpoons after the nearest zombie it may catch,
// closing in to its aim range.
TEST_F(WorkerBehaviour, AHiredHunterSetsOutWithThreeHarpoonsAfterTheNearestCatchableZombie)
{
    StoredGame stored;
    stored.Extractors = 1;
    stored.HunterHired = true;
    ASSERT_NO_FATAL_FAILURE(StartGame(&stored));
    HunterController& hunter = *Hunter().Hunter();
    EXPECT_TRUE(hunter.IsAiMode());
    EXPECT_EQ(hunter.Level(), 0);
    EXPECT_EQ(hunter.AmmoCounter(), 3);
    ASSERT_TRUE(Hunter().IsPursuing());
    Zombie* pursued = Hunter().PursuedZombie();
    ASSERT_NE(pursued, nullptr);
    EXPECT_LE(pursued->Level(), hunter.Level()) << "only zombies it is strong enough for";
    EXPECT_EQ(Hunter().Movement()->Agent()->StoppingDistance(), Hunter().AimRange());
    // Each arrival picks the nearest afresh.
    ASSERT_TRUE(RunUntil(
        [&]
        {
            return Hunter().PursuedZombie() != nullptr && !Hunter().PursuedZombie()->IsDead() &&
                   Hunter().PursuedZombie() == hub->ZombieManager()->GetClosestZombie(Hunter().GetTransform().Position(), 0);
        },
        5.0f));
}

// Several machines with bottles: each errand picks one of them at random, not the nearest.
TEST_F(WorkerBehaviour, TheSellerPicksARandomReadyMachine)
{
    StoredGame stored;
    stored.Extractors = 3;
    stored.SellerHired = true;
    ASSERT_NO_FATAL_FAILURE(StartGame(&stored));
    Produce(*Machine(0));
    Produce(*Machine(2));
    Frame();
    ASSERT_TRUE(Seller().IsWorking());
    EXPECT_TRUE(Seller().ActiveExtractor() == Machine(0) || Seller().ActiveExtractor() == Machine(2));
    EXPECT_EQ(Seller().ReadyCount(), 2);
    std::map<Extractor*, int> chosen;
    for (int i = 0; i < 400; ++i)
    {
        ASSERT_TRUE(Seller().TryChooseExtractor());
        ++chosen[Seller().ActiveExtractor()];
    }
    EXPECT_EQ(chosen.size(), 2u) << "a machine without bottles was chosen, or one never was";
    EXPECT_GT(chosen[Machine(0)], 140);
    EXPECT_GT(chosen[Machine(2)], 140);
}

namespace
{
    struct EmptiedCase
    {
        const char* name;
        bool otherMachineReady;
        bool carrying;
        // Where the seller heads at once: 'o' the other machine, 'c' the counter, 'h' its idle point.
        char heads;
    };

    class MachineEmptied : public WorkerBehaviour, public ::testing::WithParamInterface<EmptiedCase>
    {
    };
}

// The machine the seller walks to is emptied by the character on the way: the seller turns at once
// to another ready machine, or to the counter with what it carries, or home.
TEST_P(MachineEmptied, TheSellerRetargetsAtOnce)
{
    const EmptiedCase& c = GetParam();
    StoredGame stored;
    stored.Extractors = 2;
    stored.SellerHired = true;
    ASSERT_NO_FATAL_FAILURE(StartGame(&stored));
    if (c.carrying)
        Seller().ProductStack().AddItem(Bottle(Machine(0)->ExtractedTaste()));
    Extractor& target = *Machine(0);
    Produce(target);
    Frame();
    ASSERT_EQ(Seller().ActiveExtractor(), &target);
    if (c.otherMachineReady)
        Produce(*Machine(1));  // heard while busy: remembered, no new errand
    EXPECT_EQ(Seller().ActiveExtractor(), &target);

    const glm::vec3 start = Seller().GetTransform().Position();
    ASSERT_TRUE(EmptyByHand(target));
    player->GetTransform().SetPosition({0, 0, 0.5f});
    Frame();
    EXPECT_LT(Flat(Seller().GetTransform().Position(), target.AssistentInteractionPoint()), Flat(start, target.AssistentInteractionPoint()))
        << "it was walking to the machine";
    EXPECT_FALSE(Seller().IsReady(target));
    switch (c.heads)
    {
    case 'o':
        EXPECT_EQ(Seller().ActiveExtractor(), Machine(1));
        EXPECT_TRUE(Seller().IsWorking());
        break;
    case 'c':
        EXPECT_TRUE(Seller().IsDelivering());
        EXPECT_EQ(Seller().ActiveExtractor(), nullptr);
        break;
    default:
        EXPECT_FALSE(Seller().IsWorking());
        EXPECT_EQ(Seller().ActiveExtractor(), nullptr);
        ASSERT_TRUE(RunUntil([&] { return Flat(Seller().GetTransform().Position(), WaitPoint()) < 0.5f; }, 10.0f));
        break;
    }
    if (c.heads == 'c')
    {
        int delivered = 0;
        Engine::Subscription counting(hub->SellController()->OnDelivered, [&] { ++delivered; });
        ASSERT_TRUE(RunUntil([&] { return delivered == 1; }, 15.0f));
        ASSERT_TRUE(RunUntil([&] { return !Seller().IsWorking(); }, 2.0f)) << "nothing left to fetch: it goes home";
    }
}

INSTANTIATE_TEST_SUITE_P(Workers, MachineEmptied,
                         ::testing::Values(EmptiedCase{"ToAnotherReadyMachine", true, false, 'o'},
                                           EmptiedCase{"ToTheCounterWhenCarrying", false, true, 'c'},
                                           EmptiedCase{"HomeWhenNothingIsLeft", false, false, 'h'}),
                         [](const auto& info) { return std::string(info.param.name); });

// A full stack goes straight to the counter, and the seller returns for more once it is handed over.
TEST_F(WorkerBehaviour, AFullSellerGoesStraightToTheCounter)
{
    StoredGame stored;
    stored.Extractors = 1;
    stored.SellerHired = true;
    ASSERT_NO_FATAL_FAILURE(StartGame(&stored));
    for (int i = 0; i < Seller().ProductStack().capacity; ++i)
        Seller().ProductStack().AddItem(Bottle(Machine(0)->ExtractedTaste()));
    ASSERT_TRUE(Seller().ProductStack().IsFull());
    Produce(*Machine(0));
    Frame();
    EXPECT_TRUE(Seller().IsDelivering());
    EXPECT_EQ(Seller().ActiveExtractor(), nullptr);
    int delivered = 0;
    Engine::Subscription counting(hub->SellController()->OnDelivered, [&] { ++delivered; });
    ASSERT_TRUE(RunUntil([&] { return Seller().ProductStack().IsEmpty(); }, 20.0f));
    EXPECT_GE(delivered, Seller().ProductStack().capacity);
    ASSERT_TRUE(RunUntil([&] { return Seller().ActiveExtractor() == Machine(0); }, 2.0f))
        << "the bottle left on the machine is fetched next";
    ASSERT_TRUE(RunUntil([&] { return Machine(0)->ProductStack().IsEmpty() && Seller().ProductStack().Count() == 1; }, 15.0f));
}

// A sell point takes no more than its capacity: a seller carrying more waits at the counter and
// hands the rest over as customers make room, never piling the counter past it.
TEST_F(WorkerBehaviour, AtAFullSellPointTheSellerWaitsForRoom)
{
    StoredGame stored;
    stored.Extractors = 1;
    stored.SellerHired = true;
    ASSERT_NO_FATAL_FAILURE(StartGame(&stored));
    const Taste taste = Machine(0)->ExtractedTaste();
    SellPoint* point = hub->SellController()->GetSellPoint(taste);
    ASSERT_NE(point, nullptr);
    point->ProductStack().capacity = 2;
    for (int i = 0; i < Seller().ProductStack().capacity; ++i)
        Seller().ProductStack().AddItem(Bottle(taste));
    const int carried = Seller().ProductStack().Count();
    ASSERT_GT(carried, 2);
    Produce(*Machine(0));
    int delivered = 0;
    Engine::Subscription counting(hub->SellController()->OnDelivered, [&] { ++delivered; });
    int most = 0;
    const bool emptied = RunUntil(
        [&]
        {
            most = std::max(most, point->ProductStack().Count());
            return Seller().ProductStack().IsEmpty();
        },
        120.0f);
    EXPECT_LE(most, 2) << "the counter piled up past its capacity";
    EXPECT_TRUE(emptied) << "the seller never handed the rest over (" << Seller().ProductStack().Count() << " left)";
    EXPECT_EQ(delivered, carried);
}
