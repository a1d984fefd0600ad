#include "engine/core/Haptics.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/services/ServiceBackend.h"
#include "game/workers/HunterAssistantManager.h"
#include "game/workers/SellerAssistantManager.h"
#include "tests/core/ProjectFixture.h"
#include "tests/support/TreePaths.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace
{
    using json = nlohmann::json;

    json ShippedFile(const std::string& path)
    {
        // A file that cannot be opened leaves the text empty, and json::parse then throws, so the
        // test fails instead of running with an empty prefab.
        std::ifstream in(std::string(BRAINSQUEEZE_ASSET_DIR) + "/" + path);
        std::stringstream text;
        text << in.rdbuf();
        return json::parse(text.str());
    }

    enum class Worker
    {
        Seller,
        Hunter,
    };

    // Both hire pads (the shipped pad template) with no workers behind them, and a player that is
    // placed on a pad or away from it.
    class HirePad : public ProjectFixture
    {
    protected:
        static constexpr const char* PadPrefab = "prefabs/workers/HirePad.prefab.json";
        // The inner braces matter: nlohmann turns a list of pairs that start with a string into an
        // object, here {"ref": name}.
        static json Ref(const std::string& name) { return {{"ref", name}}; }

        void StartPads(int coins, int storedSellerPrice = 0, int storedHunterPrice = 0)
        {
            json objects = json::array();
            objects.push_back({{"name", "Save"}, {"components", {{{"type", "SaveLoadSystem"}, {"saveDelay", 0.0}}}}});
            objects.push_back({{"name", "Player"},
                               {"layer", "Player"},
                               {"position", {0, 0, 8}},
                               {"components",
                                {{{"type", "CapsuleCollider"}, {"center", {0, 1, 0}}, {"radius", 0.4}, {"height", 2}},
                                 {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}}}}});
            objects.push_back({{"name", "SellerHire"},
                               {"position", {-3, 0, 0}},
                               {"components",
                                {{{"type", "SellerAssistantManager"},
                                  {"purchaseTrigger", Ref("SellerPad")},
                                  {"moneyParticle", Ref("SellerPad/HirePadCoins")}}}},
                               {"children", {{{"name", "SellerPad"}, {"prefab", PadPrefab}}}}});
            objects.push_back({{"name", "HunterHire"},
                               {"position", {3, 0, 0}},
                               {"components",
                                {{{"type", "HunterAssistantManager"},
                                  {"purchaseTrigger", Ref("HunterPad")},
                                  {"moneyParticle", Ref("HunterPad/HirePadCoins")}}}},
                               {"children", {{{"name", "HunterPad"}, {"prefab", PadPrefab}}}}});
            StartProject({{"objects", objects}}, {{PadPrefab, ShippedFile(PadPrefab)}});
            Engine::Haptics::Backend backend;
            backend.Play = [this](Engine::HapticPreset preset)
            {
                played.push_back(preset);
                return true;
            };
            runtime->GetHaptics().SetBackend(backend);
            Frame();
            SaveLoadData* data = SLS::Data();
            ASSERT_NE(data, nullptr);
            data->Game.Coins.SetValue(coins);
            data->UpgradeData.CurrentAssistentPrice.SetValue(storedSellerPrice);
            data->UpgradeData.CurrentHunterPrice.SetValue(storedHunterPrice);
            seller = Object("SellerHire")->GetComponent<SellerAssistantManager>();
            hunter = Object("HunterHire")->GetComponent<HunterAssistantManager>();
            ASSERT_TRUE(seller && hunter);
            seller->Init(nullptr, nullptr);
            hunter->Init(nullptr, nullptr);
            Frame();
        }

        AssistantHireManager* Manager(Worker worker)
        {
            // The two pointer types differ, so one side is cast to the shared base; the
            // conditional operator can then convert the other.
            return worker == Worker::Seller ? static_cast<AssistantHireManager*>(seller) : hunter;
        }
        // Returns a reference into the live save, so tests can subscribe to the price's change
        // event as well as read it.
        StoredValue<int>& Price(Worker worker)
        {
            auto& upgrades = SLS::Data()->UpgradeData;
            return worker == Worker::Seller ? upgrades.CurrentAssistentPrice : upgrades.CurrentHunterPrice;
        }
        int Hired(Worker worker)
        {
            auto& upgrades = SLS::Data()->UpgradeData;
            return (worker == Worker::Seller ? upgrades.UnlockeSalers : upgrades.UnlockedHunters).Value();
        }
        int Coins() { return SLS::Data()->Game.Coins.Value(); }
        void StepOn(Worker worker)
        {
            Object("Player")->GetTransform().SetPosition(worker == Worker::Seller ? glm::vec3(-3, 0, 0) : glm::vec3(3, 0, 0));
        }
        void StepOff() { Object("Player")->GetTransform().SetPosition({0, 0, 8}); }
        // Frames (of at most limit) until the payment stops.
        int RunWhilePaying(Worker worker, int limit)
        {
            // The limit keeps a payment that never ends from hanging the test. A result equal to
            // the limit may mean the pad is still paying, so callers check IsPaying or the outcome
            // afterwards.
            int frames = 0;
            while (Manager(worker)->IsPaying() && frames < limit)
            {
                Frame();
                ++frames;
            }
            return frames;
        }
        Engine::ParticleSystem* CoinParticle(Worker worker)
        {
            // Looks at direct children only, so the particle object has to sit right under the
            // pad's root to be found.
            for (auto* child : Object(worker == Worker::Seller ? "SellerPad" : "HunterPad")->GetTransform().Children())
                if (child->GetGameObject().Name() == "HirePadCoins")
                    return child->GetGameObject().GetComponent<Engine::ParticleSystem>();
            return nullptr;
        }
        bool PadShown(Worker worker) { return Object(worker == Worker::Seller ? "SellerPad" : "HunterPad")->ActiveSelf(); }
        int HireEvents(const std::string& name)
        {
            int count = 0;
            // The whole condition is a bool that adds 0 or 1. The value defaults let lines without
            // these keys count as 0 rather than throw.
            for (const auto& line : World().GetService<ServiceBackend>()->Recent())
                count += line.value("sdk", "") == "analytics" && line.value("event", "") == "design" &&
                         line.value("name", "") == "Hired " + name;
            return count;
        }

        SellerAssistantManager* seller = nullptr;
        HunterAssistantManager* hunter = nullptr;
        std::vector<Engine::HapticPreset> played;
    };

    struct PaymentCase
    {
        // Becomes part of the generated test name, so it may hold only letters, digits and
        // underscores and must be unique in the suite.
        const char* name;
        Worker worker;
        int coins;
        // Every frame's payment, in order; the pad stops after the last.
        std::vector<int> firstSteps;
        // Counts all payments, including those listed in firstSteps.
        size_t totalSteps;
        // The price left when payment stops; the coins spent are the full price minus this.
        int remaining;
        bool hired;
    };

    class Payment : public HirePad, public ::testing::WithParamInterface<PaymentCase>
    {
    };
}

// A fresh pad asks the full price; standing on it pays a share of what remains every frame, never
// less than one coin, until the price is paid or the coins run out.
TEST_P(Payment, PaysEveryFrameAndHiresWhenThePriceIsPaidOff)
{
    const PaymentCase& c = GetParam();
    StartPads(c.coins);
    const int fullPrice = c.worker == Worker::Seller ? 500 : 1000;
    EXPECT_EQ(Price(c.worker).Value(), fullPrice) << "a price never set starts at the full price";
    EXPECT_EQ(Manager(c.worker)->Label(), std::to_string(fullPrice) + " <sprite=0>");

    std::vector<int> steps;
    // The event passes only the new price, so the previous one is kept here to derive the step:
    // 500 to 487 records 13.
    int last = Price(c.worker).Value();
    Engine::Subscription recording(Price(c.worker).OnValueChanged,
                                   [&](int now)
                                   {
                                       steps.push_back(last - now);
                                       last = now;
                                   });
    StepOn(c.worker);
    Run(1.1f);  // the pad's stand-still delay
    // A short payment can be over before this run ends: the hunter with 100 coins needs only six
    // frames. Recorded steps therefore count as a start too.
    ASSERT_TRUE(Manager(c.worker)->IsPaying() || !steps.empty()) << "standing on the pad started no payment";
    RunWhilePaying(c.worker, 400);
    EXPECT_FALSE(Manager(c.worker)->IsPaying());

    // Has to stop the test on failure, since the next line would otherwise build a range past the
    // end of steps.
    ASSERT_GE(steps.size(), c.firstSteps.size());
    EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + static_cast<long>(c.firstSteps.size())), c.firstSteps);
    EXPECT_EQ(steps.size(), c.totalSteps);
    // Ascending order read backwards means the steps never grow; equal neighbours such as 13, 13
    // are allowed.
    EXPECT_TRUE(std::is_sorted(steps.rbegin(), steps.rend())) << "the steps shrink with the price";
    EXPECT_EQ(Price(c.worker).Value(), c.remaining);
    EXPECT_EQ(Coins(), c.coins - (fullPrice - c.remaining));
    EXPECT_EQ(Hired(c.worker), c.hired ? 1 : 0);
    EXPECT_EQ(PadShown(c.worker), !c.hired);
    // The hunter's hire is reported to analytics under the name "Drone".
    EXPECT_EQ(HireEvents(c.worker == Worker::Seller ? "Seller" : "Drone"), c.hired ? 1 : 0);
    if (!c.hired)
    {
        EXPECT_EQ(Manager(c.worker)->Label(), std::to_string(c.remaining) + " <sprite=0>");
    }
    // The other worker's pad and price are untouched.
    const Worker other = c.worker == Worker::Seller ? Worker::Hunter : Worker::Seller;
    EXPECT_EQ(Hired(other), 0);
    EXPECT_TRUE(PadShown(other));
}

// With 100 coins the hunter takes 25+25+24+24=98. The next share of 902 would be 23, but two coins
// are left, so two single steps follow: 6 steps, 900 remaining. The seller with 60 coins takes 50
// in four steps, then ten single coins: 14 steps, 440 remaining.
INSTANTIATE_TEST_SUITE_P(Workers, Payment,
                         ::testing::Values(
                             // 13 a frame at first, one a frame for the last 40.
                             PaymentCase{"SellerWithPlentyOfCoins", Worker::Seller, 5000, {13, 13, 12, 12, 12}, 125, 0, true},
                             PaymentCase{"HunterWithPlentyOfCoins", Worker::Hunter, 5000, {25, 25}, 151, 0, true},
                             // The step falls to one coin as soon as the coins are fewer than the step.
                             PaymentCase{"HunterShortOfCoins", Worker::Hunter, 100, {25, 25, 24, 24, 1, 1}, 6, 900, false},
                             PaymentCase{"SellerShortOfCoins", Worker::Seller, 60, {13, 13, 12, 12, 1, 1}, 14, 440, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HirePad, TheLastFortyCoinsOfTheSellerGoOneAFrame)
{
    StartPads(5000);
    std::vector<int> remainingBeforeStep;
    int last = Price(Worker::Seller).Value();
    Engine::Subscription recording(Price(Worker::Seller).OnValueChanged,
                                   [&](int now)
                                   {
                                       // The share is 2.5% rounded up: at 41 it is 1.025, so 2
                                       // coins, and at 40 it is exactly 1. Single steps should
                                       // therefore begin at a price of 40.
                                       if (last - now == 1)
                                           remainingBeforeStep.push_back(last);
                                       last = now;
                                   });
    StepOn(Worker::Seller);
    Run(1.1f);
    RunWhilePaying(Worker::Seller, 400);
    ASSERT_EQ(remainingBeforeStep.size(), 40u);
    EXPECT_EQ(remainingBeforeStep.front(), 40);
    EXPECT_EQ(remainingBeforeStep.back(), 1);
}

// With no coins the pad only buzzes a warning: nothing is paid, nothing flies.
TEST_F(HirePad, AVisitWithNoCoinsOnlyWarns)
{
    StartPads(0);
    StepOn(Worker::Seller);
    Run(1.5f);
    // Comparing the whole list also proves that the warning comes once per visit, not once per
    // frame.
    EXPECT_EQ(played, std::vector<Engine::HapticPreset>{Engine::HapticPreset::Warning});
    EXPECT_EQ(Price(Worker::Seller).Value(), 500);
    EXPECT_EQ(Manager(Worker::Seller)->Label(), "500 <sprite=0>");
    EXPECT_FALSE(Manager(Worker::Seller)->IsPaying());
    EXPECT_FALSE(CoinParticle(Worker::Seller)->IsPlaying());
    EXPECT_EQ(Hired(Worker::Seller), 0);
}

// Stepping off stops the payment at once; the reduced price is kept, shown, and paid on from the
// next visit, in this run and the next.
TEST_F(HirePad, SteppingOffKeepsTheReducedPriceForTheNextVisit)
{
    StartPads(5000);
    StepOn(Worker::Hunter);
    Run(1.0f);
    Run(0.2f);  // about a dozen frames of payment
    // A full hunter payment takes 151 frames, so this short run has to end partway; otherwise
    // stepping off would interrupt nothing.
    ASSERT_TRUE(hunter->IsPaying());
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.front(), Engine::HapticPreset::LightImpact);
    EXPECT_TRUE(CoinParticle(Worker::Hunter)->IsPlaying());
    StepOff();
    // Read after the move but before any frame runs, so the difference below covers just the
    // frames that follow the step off.
    const int before = Price(Worker::Hunter).Value();
    Frame();
    Frame();
    const int kept = Price(Worker::Hunter).Value();
    EXPECT_FALSE(hunter->IsPaying());
    EXPECT_LT(kept, 1000);
    EXPECT_GT(kept, 0);
    // Two frames have run since the move and the largest hunter step is 25, so at most 50 coins
    // may still go.
    EXPECT_LE(before - kept, 50) << "the payment went on after stepping off";
    EXPECT_FALSE(CoinParticle(Worker::Hunter)->IsPlaying());
    Run(1.0f);
    EXPECT_EQ(Price(Worker::Hunter).Value(), kept);
    EXPECT_EQ(hunter->Label(), std::to_string(kept) + " <sprite=0>");
    EXPECT_EQ(Coins(), 5000 - (1000 - kept));

    // The next visit continues from the kept price: its first step is a share of it.
    int first = 0;
    int last = kept;
    Engine::Subscription recording(Price(Worker::Hunter).OnValueChanged,
                                   [&](int now)
                                   {
                                       // A payment is at least one coin, so 0 can mark that no
                                       // step has been captured yet.
                                       if (first == 0)
                                           first = last - now;
                                       last = now;
                                   });
    StepOn(Worker::Hunter);
    Run(1.1f);
    // The product stays in float on purpose of matching the payment's rounding: 0.025f is slightly
    // above 0.025, and in double a price of 40 would round up to 2 instead of 1.
    EXPECT_EQ(first, static_cast<int>(std::ceil(0.025f * static_cast<float>(kept))));
    RunWhilePaying(Worker::Hunter, 400);
    EXPECT_EQ(Hired(Worker::Hunter), 1);
    // Both visits together cost exactly the full 1000, so the interruption neither loses nor
    // charges coins twice.
    EXPECT_EQ(Coins(), 4000);
}

// A partly paid price stored by an earlier run is what a new level start shows and asks.
TEST_F(HirePad, AStoredPartialPriceIsWhatThePadAsks)
{
    // The player stays off the pads, so the 50 coins are not spent and both prices have to remain
    // as stored.
    StartPads(50, 123, 777);
    EXPECT_EQ(seller->Label(), "123 <sprite=0>");
    EXPECT_EQ(hunter->Label(), "777 <sprite=0>");
    EXPECT_EQ(Price(Worker::Seller).Value(), 123);
    EXPECT_EQ(Price(Worker::Hunter).Value(), 777);
}

// A negative remaining price (a value changed during play; a stored one is already brought to 0 on
// load) is no price at all: the pad asks the full price again instead of hiring for free.
TEST_F(HirePad, ANegativeRemainingPriceAsksTheFullPriceAgain)
{
    Engine::Log::ClearEntries();
    StartPads(50, -40, -1);
    EXPECT_EQ(seller->Label(), "500 <sprite=0>");
    EXPECT_EQ(hunter->Label(), "1000 <sprite=0>");
    EXPECT_EQ(Price(Worker::Seller).Value(), 500);
    EXPECT_EQ(Price(Worker::Hunter).Value(), 1000);
    int named = 0;
    for (const auto& entry : Engine::Log::Entries())
        if (entry.Level == Engine::LogLevel::Warning && entry.Message.find("-40") != std::string::npos)
            ++named;
    EXPECT_EQ(named, 1) << "the warning names the value found";

    StepOn(Worker::Seller);
    Run(1.1f);
    RunWhilePaying(Worker::Seller, 400);
    EXPECT_EQ(Hired(Worker::Seller), 0);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Price(Worker::Seller).Value(), 450);
}
