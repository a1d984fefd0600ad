#include "tests/game/production/ProductionFixture.h"

#include "game/production/ExtractorUI.h"
#include "game/production/Product.h"
#include "game/production/SquishExtractorAnimator.h"

namespace
{
    class Extractors : public ProductionFixture
    {
    protected:
        // A level whose first machine is already bought.
        void StartBought(ProductionLevel chosen = ProductionLevel())
        {
            // The bought machine exists only after the restart: the entry is added to the running
            // level's save, written out and read back when the level starts again.
            StartLevel(chosen);
            Save().UpgradeData.ExtractorsData.Extractors.push_back(std::make_unique<ExtractorData>());
            SLS::Save();
            Restart();
            ASSERT_TRUE(Machine(0)->IsInitialized());
        }
        // Hands zombies to the collector as the player does on its pad, away from the door.
        void Drop(const std::vector<Zombie*>& zombies)
        {
            Carry(zombies);
            PlayerBody().SetPosition(Object("CollectorPlayerPad")->GetTransform().Position());
            Frame();
            Frame();
            // The collector lets nothing fall in while the player is on its door, so the player
            // has to go before a test can wait for feeding.
            PlayerBody().SetPosition({0, 0, -20});
            Frame();
        }
        std::vector<Zombie*> Zombies(const std::string& taste, int count)
        {
            std::vector<Zombie*> made;
            for (int i = 0; i < count; ++i)
                made.push_back(NewZombie(taste));
            return made;
        }
        // Goes past zombies, ride and processing, so no zombie count changes and OnProduced is not
        // needed. The new product is the top of the stack.
        Product* MakeProduct(Extractor* machine)
        {
            machine->ProduceJuice(machine->ExtractedTaste());
            return machine->ProductStack().Top();
        }
    };
}

// The incomes are exact in binary, so the halves are true ties. Rounding halves up would give 5
// instead of 4 for 4.5, and 123 instead of 122 for 122.5.
TEST(ProductPrice, IsTheBasePriceTimesTheIncomeRoundedHalfToEven)
{
    struct Case
    {
        int Base;
        float Income;
        int Price;
    };
    const Case cases[] = {
        {5, 1.5f, 8},                                       // 7.5 goes up to the even 8
        {3, 1.5f, 4},                                       // 4.5 goes down to the even 4
        {5, 0.5f, 2},                                       // 2.5 -> 2
        {7, 0.5f, 4},                                       // 3.5 -> 4
        {20, 1.25f, 25}, {40, 1.0f, 40}, {70, 1.75f, 122},  // 122.5 -> 122
    };
    for (const Case& c : cases)
        EXPECT_EQ(Product::PriceFor(c.Base, c.Income), c.Price) << c.Base << " x " << c.Income;
}

TEST_F(Extractors, AProductIsPricedWithTheIncomeWhenItIsMadeAndKeepsThatPrice)
{
    ProductionLevel level;
    // The last two values are the income step per level and the starting income: level 0 gives 1.5
    // and level 1 gives 2.0.
    level.Machines = {{"Green", 100, 3, 0.5f, 1.5f}, {"Blue", 100, 3, 0.5f, 1.5f}};
    level.TastePrices = {5, 3, 70, 150};
    StartBought(level);
    Product* first = MakeProduct(Machine(0));
    ASSERT_NE(first, nullptr);
    // 5 * 1.5 = 7.5, rounded to the even 8. After the upgrade the same taste gives 5 * 2.0 = 10.
    EXPECT_EQ(first->Price(), 8);
    EXPECT_EQ(first->Taste(), Taste::Green);

    // An income level bought while the product waits on the stack.
    Save().UpgradeData.ExtractorsData.Extractors[0]->Income.SetValue(1);
    EXPECT_FLOAT_EQ(Machine(0)->Income(), 2.0f);
    Product* second = MakeProduct(Machine(0));
    EXPECT_EQ(first->Price(), 8);
    EXPECT_EQ(second->Price(), 10);
}

TEST_F(Extractors, AZombieRidesThePipeIsProcessedAndBecomesABottleOnTheStack)
{
    StartBought();
    Extractor* machine = Machine(0);
    int produced = 0;
    Engine::Subscription heard(machine->OnProduced,
                               [&](Extractor& from)
                               {
                                   // The event falls between two steps: the place in the machine
                                   // is already free, but the product is not on the stack yet. The
                                   // collector depends on the first half of this, as it sends the
                                   // next zombie in on the event.
                                   ++produced;
                                   EXPECT_EQ(from.CurrentZombiesInside(), 0) << "the count falls before the product exists";
                                   EXPECT_TRUE(from.ProductStack().IsEmpty());
                               });
    ExtractorUI* label = machine->ExtractorUI();
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->Canvas()->ActiveSelf()) << "hidden while empty";

    // A Ref rather than a plain pointer, because the zombie is destroyed during the test and the
    // Ref must then read as null.
    Engine::Ref<Zombie> zombie(NewZombie("Green"));
    machine->AddZombie(zombie.Get());
    EXPECT_EQ(machine->CurrentZombiesInside(), 1);
    EXPECT_EQ(label->Shown(), "1/3");
    // The text is right as soon as the zombie is added; the canvas is looked at after a frame has
    // passed.
    Frame();
    EXPECT_TRUE(label->Canvas()->ActiveSelf());

    Run(1.0f);  // the pipe ride
    glm::vec3 spawn = Object("Machine0")->GetTransform().Position() + glm::vec3(0, 1.75f, 0.3f);
    EXPECT_LT(glm::distance(zombie->HipTransform()->Position(), spawn), 0.05f);
    // Six seconds since the zombie was added; the product is due within the seventh.
    Run(5.0f);
    EXPECT_EQ(produced, 0) << "still processing";
    Run(1.0f);
    EXPECT_EQ(produced, 1);
    EXPECT_EQ(machine->CurrentZombiesInside(), 0);
    EXPECT_EQ(machine->ProductStack().Count(), 1);
    EXPECT_EQ(machine->ProductStack().Top()->Price(), 20);
    // The check for the destroyed zombie comes one frame after the product, not in the same one.
    Frame();
    EXPECT_EQ(zombie.Get(), nullptr) << "the juiced zombie is destroyed";
    EXPECT_EQ(label->Shown(), "0/3");
}

TEST_F(Extractors, AMachineOfCapacityThreeFedFiveHoldsThreeAndTakesTheFourthAfterAProduct)
{
    StartBought();
    Extractor* machine = Machine(0);
    // Five arrive a second apart once they have fallen in, so the machine is full well before its
    // first product.
    Drop(Zombies("Green", 5));
    int most = 0;
    bool produced = false;
    Engine::Subscription heard(machine->OnProduced, [&](Extractor&) { produced = true; });
    for (int i = 0; i < 60 * 10 && !produced; ++i)
    {
        Frame();
        // Sampled after every frame, so going over the capacity even briefly would be caught.
        most = std::max(most, machine->CurrentZombiesInside());
    }
    ASSERT_TRUE(produced);
    EXPECT_EQ(most, 3);
    // The loop ends with the frame of the first product, so the fourth zombie must have gone in
    // during that same frame: one used up, three in the machine and one waiting make five.
    EXPECT_EQ(Collector()->ZombiesInside(Taste::Green), 1) << "the fourth went in on the product, the fifth waits";
    EXPECT_EQ(machine->CurrentZombiesInside(), 3);
}

TEST_F(Extractors, PickUpHandsEveryProductToTheStackItStartedForAndStopsWhenThePlayerLeaves)
{
    StartBought();
    Extractor* machine = Machine(0);
    for (int i = 0; i < 8; ++i)
        MakeProduct(machine);
    Engine::GameObject* pad = Within("Machine0", "PickUpPad");
    ASSERT_NE(pad, nullptr);
    PlayerBody().SetPosition(pad->GetTransform().Position());
    Run(0.25f + 0.75f);  // the pad's delay, then three or four hand-overs
    StepOff();
    // Taken after stepping off, so a later hand-over would show as a difference.
    const int withPlayer = Player()->ProductStack().Count();
    EXPECT_GE(withPlayer, 3);
    EXPECT_LE(withPlayer, 5);
    // Whatever the exact timing, each of the eight products is with the player or still on the
    // machine.
    EXPECT_EQ(withPlayer + machine->ProductStack().Count(), 8);
    Run(1.0f);
    EXPECT_EQ(Player()->ProductStack().Count(), withPlayer) << "nothing more after leaving";
    EXPECT_FALSE(Player()->IsEmptyHands());
}

namespace
{
    struct PadWait
    {
        const char* name;
        int onStackBeforeArrival;
        bool stayOnPad;
        int expectedWithPlayer;
    };

    class ExtractorPadWait : public Extractors, public ::testing::WithParamInterface<PadWait>
    {
    };
}

// Stand still and the bottles come: whatever the machine finishes while the player waits on its pad
// reaches the player, whether the stack was empty on arrival or ran empty meanwhile.
TEST_P(ExtractorPadWait, ABottleFinishedWhileThePlayerWaitsOnThePadReachesThePlayer)
{
    const PadWait& c = GetParam();
    StartBought();
    Extractor* machine = Machine(0);
    for (int i = 0; i < c.onStackBeforeArrival; ++i)
        MakeProduct(machine);
    machine->AddZombie(NewZombie("Green"));
    Engine::GameObject* pad = Within("Machine0", "PickUpPad");
    ASSERT_NE(pad, nullptr);
    PlayerBody().SetPosition(pad->GetTransform().Position());
    Run(1.5f);
    EXPECT_EQ(Player()->ProductStack().Count(), c.onStackBeforeArrival) << "the stack was handed over on arrival";
    if (!c.stayOnPad)
        StepOff();
    Run(machine->WorkDelay() + machine->WorkDuration() + 1.0f);
    EXPECT_EQ(Player()->ProductStack().Count(), c.expectedWithPlayer);
    EXPECT_EQ(machine->ProductStack().Count(), c.stayOnPad ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Arrivals, ExtractorPadWait,
                         ::testing::Values(PadWait{"WaitsForTheFirstBottle", 0, true, 1}, PadWait{"EmptiesTheStackThenWaits", 2, true, 3},
                                           PadWait{"LeavesBeforeTheBottleIsReady", 0, false, 0}),
                         [](const ::testing::TestParamInfo<PadWait>& info) { return std::string(info.param.name); });

TEST_F(Extractors, ThePlayerAndASellerAssistantEmptyOneStackTogetherWithoutSharingAProduct)
{
    StartBought();
    Extractor* machine = Machine(0);
    std::vector<Product*> made;
    // An odd number, so the two stacks cannot come out equal; with evenly shared turns the smaller
    // one still gets four.
    for (int i = 0; i < 9; ++i)
        made.push_back(MakeProduct(machine));
    int emptied = 0;
    Engine::Subscription heard(machine->OnExtractorEmpty, [&](Extractor&) { ++emptied; });
    // The routine is given the address of this local stack, so the stack has to outlive it.
    ItemStack<Product> seller;
    Engine::GameObject* hands = Object("Zombies");
    seller.origin = Engine::Ref<Engine::GameObject>(hands);
    // Both pick-ups are started by hand in the same frame, without walking onto the pad, so they
    // compete for the machine's stack from the beginning.
    machine->StartRoutine(machine->OnAssistantEnter(&seller));
    machine->OnPlayerEnter(*Player()->GetGameObject().GetComponent<Engine::Collider>());
    Run(2.0f);
    EXPECT_TRUE(machine->ProductStack().IsEmpty());
    EXPECT_EQ(seller.Count() + Player()->ProductStack().Count(), 9);
    EXPECT_GE(seller.Count(), 4);
    EXPECT_GE(Player()->ProductStack().Count(), 4);
    // The totals alone would not reveal one product held twice and another lost, so each product
    // is looked up in both stacks and must be found exactly once.
    for (Product* product : made)
    {
        int holders = 0;
        for (const auto& held : seller.Items())
            holders += held.Get() == product;
        for (const auto& held : Player()->ProductStack().Items())
            holders += held.Get() == product;
        EXPECT_EQ(holders, 1);
    }
    EXPECT_GE(emptied, 1);
    EXPECT_FALSE(machine->IsPickingUp());
}

TEST_F(Extractors, ThePressCyclesWhileZombiesAreInsideAndStopsAfterTheLastProduct)
{
    StartBought();
    Extractor* machine = Machine(0);
    auto* press = dynamic_cast<SquishExtractorAnimator*>(machine->Animator());
    ASSERT_NE(press, nullptr);
    auto* drops = Within("Machine0", "DripParticle")->GetComponent<Engine::ParticleSystem>();
    machine->AddZombie(NewZombie("Green"));
    // The second zombie follows a second later, so the first product comes while the other is
    // still in the machine and the press must not stop for it.
    Run(1.0f);
    machine->AddZombie(NewZombie("Green"));
    bool second = false;
    int products = 0;
    Engine::Subscription heard(machine->OnProduced, [&](Extractor&) { second = ++products == 2; });
    // 0 means the second product has not come yet, and -1 that the press has not stopped; the loop
    // ends once the latter is set.
    float secondAt = 0.0f, stoppedAt = -1.0f;
    for (int i = 0; i < 60 * 15 && stoppedAt < 0.0f; ++i)
    {
        Frame();
        float now = static_cast<float>(i) / 60.0f;
        if (second && secondAt == 0.0f)
            secondAt = now;
        if (secondAt > 0.0f && !press->IsWorking())
            stoppedAt = now;
        if (secondAt == 0.0f)
        {
            // Up to the second product the press has to be moving. The first second is excused,
            // because the work starts only after the ride and its delay.
            EXPECT_TRUE(press->IsWorking() || machine->CurrentZombiesInside() == 0 || now < 1.0f);
        }
    }
    ASSERT_GT(secondAt, 0.0f);
    ASSERT_GE(stoppedAt, secondAt);
    // One cycle lasts 5/3 s, and 0.05 s allows for three frames of measuring error.
    EXPECT_LE(stoppedAt - secondAt, 5.0f / 3.0f + 0.05f) << "the cycle under way is finished, no more";
    EXPECT_FALSE(drops->IsPlaying());
    // Work began 0.5 s after the first ride and lasted until the second product, in 5/3 s cycles.
    EXPECT_GE(press->CyclesPlayed(), 4);
}

TEST_F(Extractors, TheTanksShowTheSummedProgressAsAShareOfTheCapacity)
{
    ProductionLevel level;
    level.Machines = {{"Green", 100, 2}};
    // No delay between ride and work, so half the work duration after the start is also half the
    // progress.
    level.WorkDelay = 0.0f;
    StartBought(level);
    Extractor* machine = Machine(0);
    ExtractorAnimator* animator = machine->Animator();
    EXPECT_FLOAT_EQ(animator->TankWeight(), ExtractorAnimator::minProgressBlendShape);
    Engine::Ref<Zombie> a(NewZombie("Green")), b(NewZombie("Green"));
    machine->AddZombie(a.Get());
    machine->AddZombie(b.Get());
    // Both finish the ride together; the eased contributions stand at a half halfway through.
    bool working = false;
    // Waits for the work to begin instead of assuming a ride length, with ten seconds as the
    // limit.
    for (int i = 0; i < 600 && !working; ++i)
    {
        Frame();
        working = animator->IsWorking();
    }
    ASSERT_TRUE(working);
    Run(machine->WorkDuration() / 2.0f);
    // Two zombies at a half each sum to 1, and 1 of a capacity of 2 is 50 percent.
    EXPECT_NEAR(animator->TankWeight(), 50.0f, 3.0f);
}

TEST_F(Extractors, PipeLegsLastTheirLengthOverTheSpeedAfterTheEntryLeg)
{
    ProductionLevel level;
    // Inlet and spawn point get the same height and lie 5 units apart along z, which fits the 0.5
    // s of the second leg at 10 units a second.
    level.MachineOverrides = {{{"object", "Model/PipeInlet"}, {"position", {0, 1.6, 1.5}}},
                              {{"object", "Model/SpawnPoint"}, {"position", {0, 1.6, 6.5}}}};
    StartBought(level);
    Extractor* machine = Machine(0);
    const std::vector<float>& legs = machine->Animator()->CheckPointsMovementTime();
    ASSERT_EQ(legs.size(), 2u);
    EXPECT_NEAR(legs[0], 0.2f, 1e-4f);
    EXPECT_NEAR(legs[1], 0.5f, 1e-4f);
    Engine::Ref<Zombie> zombie(NewZombie("Green"));
    machine->AddZombie(zombie.Get());
    // The 0.25 s entry leg is not in the list of legs and is added by hand; the last 0.1 s is
    // slack.
    Run(0.25f + 0.2f + 0.5f + 0.1f);
    glm::vec3 end = Object("Machine0")->GetTransform().Position() + glm::vec3(0, 1.6f, 6.5f);
    EXPECT_LT(glm::distance(zombie->HipTransform()->Position(), end), 0.05f) << "out of the pipe in 0.95 s";
}
