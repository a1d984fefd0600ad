/*
 * Checks how machines are bought by standing on the pay pad. The tests write coins and the asked
 * price straight into the live save, put the player on the pad, run frames until the coins stop
 * changing, and then compare the save, the controller's level, the pad's label and place, and the
 * machines. A bought machine exists in the save as a record in Extractors, so tests that need a
 * given level push or clear records, call SLS::Save() and then Restart() to have them loaded.
 * Coins and price can only be set once StartLevel has made a running game.
 */
#include "tests/game/production/ProductionFixture.h"

#include "engine/storage/KeyValueStore.h"

namespace
{
    // The exact text expected on the pad, sprite tag included, so a label check also catches a
    // change of format.
    std::string PriceLabel(int price) { return std::to_string(price) + " <sprite=0>"; }

    class ExtractorUnlocking : public ProductionFixture
    {
    protected:
        void SetCoins(int coins) { Save().Game.Coins.SetValue(coins); }
        void SetPrice(int price) { Save().UpgradeData.CurrentExtractorPrice.SetValue(price); }
        // Stands on the pad, waits out its delay and lets the payment run; the steps taken.
        int PayVisit()
        {
            // The result counts frames in which the coins changed, which equals the payment steps
            // taken.
            StepOntoPad();
            return RunUntilCoinsSettle();
        }
        bool ModelShown(int k) { return Machine(k)->LockableModel()->ActiveSelf(); }
    };
}

TEST_F(ExtractorUnlocking, ANewGameShowsNoMachineAndThePadAtTheFirstPlaceWithTheFirstPrice)
{
    StartLevel();
    EXPECT_EQ(Controller()->Level(), 0);
    for (int k = 0; k < 2; ++k)
    {
        EXPECT_FALSE(ModelShown(k)) << "machine " << k;
        EXPECT_FALSE(Machine(k)->IsInitialized()) << "machine " << k;
        EXPECT_FALSE(Machine(k)->CanAdd()) << "a locked machine takes nothing";
    }
    EXPECT_EQ(Save().UpgradeData.CurrentExtractorPrice.Value(), 100);
    EXPECT_EQ(Pad()->Label(), PriceLabel(100));
    // The pad stands at the machine's UnlockPoint child, which lies 0.03 above the machine's
    // origin and 0.4 towards negative z. The fixture's machines are not rotated, so the offset can
    // be added in world space.
    glm::vec3 place = Object("Machine0")->GetTransform().Position() + glm::vec3(0, 0.03f, -0.4f);
    EXPECT_LT(glm::distance(Pad()->GetTransform().Position(), place), 1e-3f);
}

// Each payment step takes 2.5 % of what remains (rounded up), but never more than the coins or
// the price, and at least one coin.
TEST_F(ExtractorUnlocking, APaymentTakesAShareOfWhatRemainsEveryPhysicsStep)
{
    struct Case
    {
        int Price, Coins, Steps, PriceLeft, CoinsLeft;
    };
    // Price 100 with ample coins shows where the step counts come from. Seven steps of 3 bring it
    // from 100 to 79, twenty steps of 2 bring it to 39, and from there 2.5 % is below one coin, so
    // 39 single coins follow: 7 + 20 + 39 = 66.
    const Case cases[] = {
        {100, 30, 12, 70, 0},     // coins run out
        {1000, 100, 6, 900, 0},   // 25, 25, 24, 24, then one coin at a time
        {100, 1000, 66, 0, 900},  // paid off: the first machine is bought
        {400, 1000, 116, 0, 600}, {1000, 5000, 151, 0, 4000},
    };
    StartLevel();
    for (const Case& c : cases)
    {
        SCOPED_TRACE("price " + std::to_string(c.Price) + ", coins " + std::to_string(c.Coins));
        // A paid-off case leaves a machine record behind. Clearing it and restarting puts every
        // case back at level 0 with the pad at the first place.
        Save().UpgradeData.ExtractorsData.Extractors.clear();
        SLS::Save();
        Restart();
        // Price and coins come after the restart, which would otherwise replace them with the
        // stored values.
        SetPrice(c.Price);
        SetCoins(c.Coins);
        EXPECT_EQ(PayVisit(), c.Steps);
        EXPECT_EQ(Save().Game.Coins.Value(), c.CoinsLeft);
        // Once the price is paid off, the same field already holds the next machine's full price,
        // so the remaining price is compared only for part payments.
        if (c.PriceLeft > 0)
        {
            EXPECT_EQ(Save().UpgradeData.CurrentExtractorPrice.Value(), c.PriceLeft);
            EXPECT_EQ(Pad()->Label(), PriceLabel(c.PriceLeft));
            EXPECT_EQ(Controller()->Level(), 0);
        }
        else
            EXPECT_EQ(Controller()->Level(), 1);
        StepOff();
    }
}

TEST_F(ExtractorUnlocking, APartPaymentStaysAndTheNextVisitContinuesFromIt)
{
    StartLevel();
    SetCoins(30);
    PayVisit();
    EXPECT_EQ(Save().UpgradeData.CurrentExtractorPrice.Value(), 70);
    EXPECT_EQ(Pad()->Label(), PriceLabel(70));
    EXPECT_EQ(Controller()->Level(), 0);
    // Leaving the pad makes the second payment a visit of its own, with a fresh wait for the
    // delay.
    StepOff();

    SetCoins(500);
    PayVisit();
    EXPECT_EQ(Save().Game.Coins.Value(), 430) << "only the remaining 70 are paid";
    EXPECT_EQ(Controller()->Level(), 1);
}

TEST_F(ExtractorUnlocking, LeavingThePadStopsThePaymentAtOnceAndKeepsWhatWasPaid)
{
    StartLevel();
    SetCoins(1000);
    StepOntoPad();
    Run(1.0f);  // the pad's delay
    // Ten steps from 100 take about 27 coins, so the payment is sure to be still under way when
    // the player leaves.
    Run(0.2f);  // about ten steps
    EXPECT_TRUE(Pad()->IsPaying());
    StepOff();
    // The amount is read back instead of fixed, because the number of physics steps within the run
    // may differ by one. Price and coins must then agree on it.
    const int paid = 100 - Save().UpgradeData.CurrentExtractorPrice.Value();
    EXPECT_GT(paid, 0);
    EXPECT_FALSE(Pad()->IsPaying());
    // A payment still running would take some fifty more steps in this second and show up in both
    // values.
    Run(1.0f);
    EXPECT_EQ(Save().UpgradeData.CurrentExtractorPrice.Value(), 100 - paid);
    EXPECT_EQ(Save().Game.Coins.Value(), 1000 - paid);
    EXPECT_EQ(Controller()->Level(), 0);
}

TEST_F(ExtractorUnlocking, ABuyShowsTheMachineSavesAtOnceAndMovesThePadOnWithTheNextFullPrice)
{
    StartLevel();
    std::vector<int> levels;
    // Collects the argument of each raise, so the final check covers the number and the order of
    // the level-ups.
    Engine::Subscription heard(Controller()->OnLevelUp, [&](int level) { levels.push_back(level); });
    // Enough for both machines (100 + 400) with 100 to spare, yet a single visit must buy only the
    // first.
    SetCoins(600);
    PayVisit();
    ASSERT_EQ(Controller()->Level(), 1);
    EXPECT_TRUE(ModelShown(0));
    EXPECT_TRUE(Machine(0)->IsInitialized());
    EXPECT_EQ(Machine(0)->Capacity(), 3);
    EXPECT_FALSE(ModelShown(1));
    ASSERT_EQ(Save().UpgradeData.ExtractorsData.Extractors.size(), 1u);
    // Saved at once, not on the throttled write.
    std::optional<std::string> stored = runtime->Store().GetString("Data");
    ASSERT_TRUE(stored.has_value());
    // Reads the text in the store itself, since the live save would show the new record even if
    // nothing had been written.
    EXPECT_EQ(nlohmann::json::parse(*stored)["UpgradeData"]["ExtractorsData"]["Extractors"].size(), 1u);

    EXPECT_EQ(Save().UpgradeData.CurrentExtractorPrice.Value(), 400);
    EXPECT_EQ(Pad()->Label(), PriceLabel(400));
    Run(1.5f);  // out and in again at the next place
    glm::vec3 place = Object("Machine1")->GetTransform().Position() + glm::vec3(0, 0.03f, -0.4f);
    EXPECT_LT(glm::distance(Pad()->GetTransform().Position(), place), 1e-3f);
    EXPECT_NEAR(Pad()->GetTransform().LocalScale().x, 1.0f, 1e-3f);

    // The next visit goes to wherever the pad is at that moment, so the pad must have finished its
    // move before the player steps on it again.
    StepOff();
    PayVisit();
    EXPECT_EQ(Controller()->Level(), 2);
    EXPECT_EQ(levels, (std::vector<int>{1, 2}));
}

TEST_F(ExtractorUnlocking, ARestartBringsBackTheBoughtMachinesAndThePartPayment)
{
    ProductionLevel three;
    three.Machines = {{"Green", 100}, {"Blue", 200}, {"Yellow", 400}};
    StartLevel(three);
    // Two default records stand for two bought machines, which makes the third machine the one on
    // sale.
    for (int i = 0; i < 2; ++i)
        Save().UpgradeData.ExtractorsData.Extractors.push_back(std::make_unique<ExtractorData>());
    // Below the third machine's full price of 400, so a controller that asked the full price again
    // after loading would be noticed.
    SetPrice(250);
    SLS::Save();
    Restart();

    EXPECT_EQ(Controller()->Level(), 2);
    EXPECT_TRUE(ModelShown(0));
    EXPECT_TRUE(ModelShown(1));
    EXPECT_FALSE(ModelShown(2));
    EXPECT_TRUE(Machine(1)->IsInitialized());
    EXPECT_FALSE(Machine(2)->IsInitialized());
    EXPECT_EQ(Save().UpgradeData.CurrentExtractorPrice.Value(), 250);
    EXPECT_EQ(Pad()->Label(), PriceLabel(250));
    glm::vec3 place = Object("Machine2")->GetTransform().Position() + glm::vec3(0, 0.03f, -0.4f);
    EXPECT_LT(glm::distance(Pad()->GetTransform().Position(), place), 1e-3f);
}

TEST_F(ExtractorUnlocking, BuyingTheLastMachineHidesThePadForGood)
{
    ProductionLevel one;
    one.Machines = {{"Green", 100}};
    StartLevel(one);
    SetCoins(1000);
    PayVisit();
    EXPECT_EQ(Controller()->Level(), 1);
    Run(1.5f);
    EXPECT_NEAR(Pad()->GetTransform().LocalScale().x, 0.0f, 1e-4f);
    EXPECT_EQ(Save().UpgradeData.CurrentExtractorPrice.Value(), 0) << "no further price";
    // The pad object still exists and can be stood on; only its scale has gone to zero.
    StepOntoPad();
    Run(1.5f);
    EXPECT_EQ(Save().Game.Coins.Value(), 900) << "the hidden pad takes nothing";

    // The purchase was stored when it happened, so no explicit save is needed before this restart.
    Restart();
    EXPECT_EQ(Controller()->Level(), 1);
    Run(1.5f);
    EXPECT_NEAR(Pad()->GetTransform().LocalScale().x, 0.0f, 1e-4f);
}

TEST_F(ExtractorUnlocking, BrokenStoredValuesLoadWithAWarningAndLoseNothing)
{
    std::vector<std::string> warnings;
    int listener = Engine::Log::AddListener(
        [&](const Engine::LogEntry& entry)
        {
            if (entry.Level == Engine::LogLevel::Warning)
                warnings.push_back(entry.Message);
        });
    auto warned = [&](const std::string& part)
    {
        for (const std::string& line : warnings)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    };

    // More records than machines: all machines load, the extra record stays in the save.
    StartLevel();
    for (int i = 0; i < 3; ++i)
        Save().UpgradeData.ExtractorsData.Extractors.push_back(std::make_unique<ExtractorData>());
    // Marks the surplus record, so that it can be recognised after a load and a second save.
    Save().UpgradeData.ExtractorsData.Extractors[2]->Capacity.LoadValue(4);
    SLS::Save();
    Restart();
    EXPECT_EQ(Controller()->Level(), 2);
    EXPECT_TRUE(warned("3 bought extractors")) << "the warning names the stored count";
    // Writing again after the load proves that the surplus record was kept in memory and not just
    // left over in the old text.
    SLS::Save();
    auto stored = nlohmann::json::parse(*runtime->Store().GetString("Data"));
    ASSERT_EQ(stored["UpgradeData"]["ExtractorsData"]["Extractors"].size(), 3u);
    EXPECT_EQ(stored["UpgradeData"]["ExtractorsData"]["Extractors"][2]["Capacity"]["Value"], 4);

    // A negative remaining price: the full price is asked again.
    Save().UpgradeData.ExtractorsData.Extractors.clear();
    // With the records cleared the controller is back at level 0, which is why the first machine's
    // 100 is the price expected after loading.
    SetPrice(-50);
    SLS::Save();
    Restart();
    EXPECT_TRUE(warned("-50"));
    EXPECT_EQ(Save().UpgradeData.CurrentExtractorPrice.Value(), 100);
    EXPECT_EQ(Pad()->Label(), PriceLabel(100));

    // An upgrade level below the property's range: the machine runs at its first level.
    Save().UpgradeData.ExtractorsData.Extractors.push_back(std::make_unique<ExtractorData>());
    Save().UpgradeData.ExtractorsData.Extractors[0]->Capacity.LoadValue(-5);
    SLS::Save();
    Restart();
    EXPECT_TRUE(warned("-5"));
    // 3 is the capacity the fixture gives a machine at level 0.
    EXPECT_EQ(Machine(0)->Capacity(), 3);
    EXPECT_TRUE(Machine(0)->CanAdd());
    // The listener refers to this test's local vector, so it must be gone before the test returns.
    Engine::Log::RemoveListener(listener);
}
