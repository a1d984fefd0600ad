#include "game/trade/CustomerUI.h"
#include "tests/game/trade/TradeFixture.h"

namespace
{
    class SellCounter : public TradeFixture
    {
    };

    struct DeliveryCase
    {
        const char* name;
        bool leaveAfterFirst;
    };

    class Delivery : public TradeFixture, public ::testing::WithParamInterface<DeliveryCase>
    {
    };
}

// The carrier's bottles leave from the top, one every 0.25 s, each onto the sell point of its taste;
// walking off after the first changes nothing.
TEST_P(Delivery, HandsEveryBottleToItsOwnTasteOneEveryQuarterSecond)
{
    StartLevel({.Bought = 2, .InitCustomers = false});
    const Taste carried[] = {Taste::Green, Taste::Blue, Taste::Green, Taste::Blue, Taste::Blue};  // bottom first
    for (Taste taste : carried)
        Carry(taste);
    int delivered = 0;
    Engine::Subscription counting(sell->OnDelivered, [&] { ++delivered; });
    // Each delivery is announced while the bottle is still on the carrier.
    std::vector<int> carriedWhenAnnounced;
    Engine::Subscription watching(sell->OnDelivered, [&] { carriedWhenAnnounced.push_back(player->ProductStack().Count()); });

    PlacePlayer({0, 0, 1.5f});
    ASSERT_TRUE(RunUntil([&] { return delivered == 1; }, 0.5f)) << "entering the zone started no delivery";
    if (GetParam().leaveAfterFirst)
        PlacePlayer({0, 0, 8});
    // The top (blue) went first.
    EXPECT_EQ(Point(Taste::Blue)->ProductStack().Count(), 1);
    EXPECT_EQ(Point(Taste::Green)->ProductStack().Count(), 0);

    // Four more steps of 0.25 s: one bottle per step, never faster.
    int frames = 0;
    auto runTo = [&](float seconds)
    {
        for (; frames < static_cast<int>(seconds * 60.0f + 0.5f); ++frames)
            Frame();
    };
    for (int step = 1; step <= 4; ++step)
    {
        runTo(0.25f * static_cast<float>(step) - 0.05f);
        EXPECT_EQ(delivered, step) << "bottle " << step + 1 << " came early";
        runTo(0.25f * static_cast<float>(step) + 0.05f);
        EXPECT_EQ(delivered, step + 1) << "bottle " << step + 1 << " did not come";
    }
    Run(0.5f);
    EXPECT_EQ(delivered, 5);
    EXPECT_EQ(carriedWhenAnnounced, (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_TRUE(player->ProductStack().IsEmpty());
    EXPECT_EQ(Point(Taste::Green)->ProductStack().Count(), 2);
    EXPECT_EQ(Point(Taste::Blue)->ProductStack().Count(), 3);
    for (Taste taste : {Taste::Green, Taste::Blue})
        for (const auto& held : Point(taste)->ProductStack().Items())
            EXPECT_EQ(held.Get()->Taste(), taste);
}

INSTANTIATE_TEST_SUITE_P(Trade, Delivery,
                         ::testing::Values(DeliveryCase{"StayingInTheZone", false}, DeliveryCase{"LeavingAfterTheFirstBottle", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sell points open with the extractors: at load for those bought, then one per purchase.
TEST_F(SellCounter, OpensTheSellPointOfEachBoughtExtractor)
{
    StartLevel({.Bought = 2, .InitCustomers = false});
    EXPECT_TRUE(sell->IsTrading(Taste::Green));
    EXPECT_TRUE(sell->IsTrading(Taste::Blue));
    EXPECT_FALSE(sell->IsTrading(Taste::Yellow));
    level.Buy();
    EXPECT_TRUE(sell->IsTrading(Taste::Yellow));
    EXPECT_FALSE(sell->IsTrading(Taste::Giant));
    EXPECT_EQ(sell->GetSellPoint(Taste::Yellow), Point(Taste::Yellow));
}

// The head customer at an empty counter shows its request and waits; the next delivery there ends
// the wait and the customer buys that very bottle.
TEST_F(SellCounter, HeadCustomerAtAnEmptyCounterAsksAndIsServedByTheNextDelivery)
{
    StartLevel({.Bought = 1, .InitCustomers = false});
    customers->Init(sell, nullptr);
    int emptyReports = 0;
    Engine::Subscription counting(sell->OnSellPointEmpty,
                                  [&](SellPoint& point)
                                  {
                                      ++emptyReports;
                                      EXPECT_EQ(&point, Point(Taste::Green));
                                  });
    Customer* customer = customers->SpawnCustomer(Taste::Green);
    ASSERT_NE(customer, nullptr);
    ASSERT_FALSE(customer->CustomerUI()->IsShown()) << "the bubble starts hidden";
    ASSERT_TRUE(RunUntil([&] { return Point(Taste::Green)->IsWaitingForSupply(); }, 10.0f)) << "never reached the counter";
    EXPECT_LT(Flat(customer->GetTransform().Position(), QueuePlace(Taste::Green, 0)), 0.45f);
    Run(0.5f);
    EXPECT_TRUE(customer->CustomerUI()->IsShown());
    EXPECT_EQ(customer->CustomerUI()->RequestImage()->Sprite, "taste_Green");
    EXPECT_EQ(emptyReports, 1);

    Run(3.0f);  // no patience limit: still there, still asking
    EXPECT_TRUE(customer->CustomerUI()->IsShown());
    EXPECT_EQ(customer->HeldProduct(), nullptr);

    Carry(Taste::Green, 20);
    Product* bottle = player->ProductStack().Top();
    PlacePlayer({0, 0, 1.5f});
    ASSERT_TRUE(RunUntil([&] { return customer->HeldProduct() != nullptr; }, 1.0f)) << "the delivery did not end the wait";
    EXPECT_EQ(customer->HeldProduct(), bottle);
    EXPECT_TRUE(Point(Taste::Green)->ProductStack().IsEmpty());
    EXPECT_FALSE(Point(Taste::Green)->IsWaitingForSupply());
    Run(0.4f);
    EXPECT_FALSE(customer->CustomerUI()->IsShown());
    EXPECT_EQ(money->Count(), 2);
    EXPECT_EQ(emptyReports, 1);
}

// A bottle already on the counter is sold as soon as the head arrives, with no request.
TEST_F(SellCounter, HeadCustomerArrivingAtAStockedCounterBuysAtOnce)
{
    StartLevel({.Bought = 1, .InitCustomers = false});
    customers->Init(sell, nullptr);
    Point(Taste::Green)->AddProduct(MakeBottle(Taste::Green, 10));
    int emptyReports = 0;
    Engine::Subscription counting(sell->OnSellPointEmpty, [&](SellPoint&) { ++emptyReports; });
    Customer* customer = customers->SpawnCustomer(Taste::Green);
    ASSERT_TRUE(RunUntil([&] { return customer->HeldProduct() != nullptr; }, 10.0f));
    EXPECT_EQ(emptyReports, 0);
    EXPECT_FALSE(customer->CustomerUI()->IsShown());
}

// A carrier that goes away mid-delivery (a seller assistant removed, a level unloading) ends the
// delivery; what it had already handed over stays on the counter.
TEST_F(SellCounter, ACarrierThatGoesAwayMidDeliveryEndsIt)
{
    StartLevel({.Bought = 1, .InitCustomers = false});
    for (int i = 0; i < 4; ++i)
        Carry(Taste::Green);
    int delivered = 0;
    Engine::Subscription counting(sell->OnDelivered, [&] { ++delivered; });
    sell->OnAssistentEnter(*player, player->ProductStack());
    Run(0.3f);
    ASSERT_EQ(delivered, 2);
    World().Destroy(&player->GetGameObject());
    player = nullptr;
    Run(1.0f);
    EXPECT_EQ(delivered, 2);
    EXPECT_EQ(Point(Taste::Green)->ProductStack().Count(), 2);
}

struct FullCounterCase
{
    const char* name;
    bool stepOffMeanwhile;
};

class FullCounter : public TradeFixture, public ::testing::WithParamInterface<FullCounterCase>
{
};

// A sell point holds no more than its stack's capacity: the carrier hands over the topmost bottle
// that still has room and keeps the rest. Standing in the zone, the kept bottle goes as soon as a
// sale makes room; having stepped off, it goes on the next visit.
TEST_P(FullCounter, TakesNoMoreAndTheRestWaitsOnTheCarrier)
{
    StartLevel({.Bought = 2, .InitCustomers = false});
    Point(Taste::Green)->ProductStack().capacity = 2;
    for (Taste taste : {Taste::Blue, Taste::Green, Taste::Green, Taste::Green})  // bottom first
        Carry(taste);
    int delivered = 0;
    Engine::Subscription counting(sell->OnDelivered, [&] { ++delivered; });

    PlacePlayer({0, 0, 1.5f});
    Run(2.0f);
    EXPECT_EQ(delivered, 3) << "announced a bottle that was never handed over, or stopped at the full one";
    EXPECT_EQ(Point(Taste::Green)->ProductStack().Count(), 2);
    EXPECT_EQ(Point(Taste::Blue)->ProductStack().Count(), 1) << "the blue bottle under the green one was not handed over";
    ASSERT_EQ(player->ProductStack().Count(), 1);
    Product* kept = player->ProductStack().Top();
    EXPECT_EQ(kept->Taste(), Taste::Green);
    // The kept bottle slid down into the place the blue one left.
    EXPECT_LT(glm::length(kept->GetTransform().LocalPosition() - player->ProductStack().PositionAt(0)), 0.01f);

    if (GetParam().stepOffMeanwhile)
    {
        PlacePlayer({0, 0, 8});
        Run(0.2f);
    }
    customers->Init(sell, nullptr);
    Customer* customer = customers->SpawnCustomer(Taste::Green);
    ASSERT_TRUE(RunUntil([&] { return customer->HeldProduct() != nullptr; }, 10.0f)) << "the customer bought nothing";
    if (GetParam().stepOffMeanwhile)
    {
        Run(0.5f);
        EXPECT_EQ(player->ProductStack().Count(), 1) << "the delivery went on after the carrier left";
        PlacePlayer({0, 0, 1.5f});
    }
    ASSERT_TRUE(RunUntil([&] { return player->ProductStack().IsEmpty(); }, 1.0f)) << "the room a sale made was not used";
    EXPECT_EQ(Point(Taste::Green)->ProductStack().Count(), 2);
    EXPECT_EQ(delivered, 4);
}

INSTANTIATE_TEST_SUITE_P(Trade, FullCounter,
                         ::testing::Values(FullCounterCase{"StayingInTheZone", false}, FullCounterCase{"SteppingOffAndBack", true}),
                         [](const auto& info) { return std::string(info.param.name); });
