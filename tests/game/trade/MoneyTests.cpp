#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "game/core/pools/PoolManager.h"
#include "tests/game/trade/TradeFixture.h"

#include <optional>

namespace
{
    class Money : public TradeFixture
    {
    protected:
        void StandInMoneyZone() { PlacePlayer({6, 0, 1.5f}); }
    };
}

// A price pays price / 10 banknotes, rounded down; the remainder is not paid.
TEST_F(Money, APricePaysOneBanknotePerTenCoinsRoundedDown)
{
    StartLevel({.Bought = 1, .MoneySlots = 20, .InitCustomers = false});
    struct Case
    {
        int price;
        int banknotes;
    };
    for (Case c : {Case{9, 0}, Case{10, 1}, Case{39, 3}, Case{25, 2}, Case{0, 0}})
    {
        int before = money->Count();
        int coins = Coins();
        sell->AddMoney(c.price, {0, 1, -2});
        EXPECT_EQ(money->Count() - before, c.banknotes) << "price " << c.price;
        EXPECT_EQ(Coins(), coins) << "paying credits nothing until the notes are collected";
    }
    EXPECT_EQ(CountNamed("Note"), 6);
}

// Banknotes jump into the prepared slots bottom first; with every slot taken a note is worth one
// coin at once and its object is removed instead of lying where it was made.
TEST_F(Money, AFullStackCreditsOneCoinPerNoteAndRemovesIt)
{
    StartLevel({.Bought = 1, .MoneySlots = 8, .InitCustomers = false});
    for (int i = 0; i < 4; ++i)
        sell->AddMoney(20, {0, 1, -2});
    ASSERT_EQ(money->Count(), 8);
    Run(1.0f);
    for (int i = 0; i < 8; ++i)
        EXPECT_LT(glm::length(money->StackedItems()[i]->GetTransform().Position() -
                              Object("Slot" + std::to_string(i))->GetTransform().Position()),
                  0.01f)
            << "note " << i << " is not in its slot";
    SetCoins(100);
    sell->AddMoney(30, {0, 1, -2});
    EXPECT_EQ(money->Count(), 8);
    EXPECT_EQ(Coins(), 103);
    Run(0.1f);
    EXPECT_EQ(CountNamed("Note"), 8) << "the three extra notes were left lying around";
}

// Standing in the money zone collects every note at once: they leave bottom first, 0.1 s apart,
// and the stored coins rise by 10 as each coin reaches the HUD counter, not before.
TEST_F(Money, CollectedNotesAreCreditedAsTheirCoinsLand)
{
    StartLevel({.Bought = 1, .InitCustomers = false});
    for (int i = 0; i < 4; ++i)
        sell->AddMoney(10, {0, 1, -2});
    Run(1.0f);
    SetCoins(100);
    std::vector<Engine::Ref<Engine::GameObject>> notes(money->StackedItems().begin(), money->StackedItems().end());
    std::vector<int> credits;
    Engine::Subscription watching(SLS::Data()->Game.Coins.OnValueChanged, [&](int coins) { credits.push_back(coins); });
    auto* coinsAnimator = CoinsAnimator::InstanceOrNull();
    ASSERT_NE(coinsAnimator, nullptr);
    std::vector<int> inFlightAtCredit;
    Engine::Subscription flights(SLS::Data()->Game.Coins.OnValueChanged,
                                 [&](int) { inFlightAtCredit.push_back(coinsAnimator->CoinsInFlight()); });

    StandInMoneyZone();
    ASSERT_TRUE(RunUntil([&] { return money->IsEmpty(); }, 0.5f));
    // A note paid now starts again at the bottom slot.
    sell->AddMoney(10, {0, 1, -2});
    ASSERT_EQ(money->Count(), 1);
    PlacePlayer({0, 0, 8});

    // Bottom first, one every 0.1 s: the bottom note is already gone when the top one goes.
    std::vector<float> goneAt(4, -1.0f);
    float t = 0.0f;
    while (t < 3.0f && (goneAt[3] < 0.0f || credits.size() < 4))
    {
        for (int i = 0; i < 4; ++i)
            if (goneAt[i] < 0.0f && notes[i].Get() == nullptr)
                goneAt[i] = t;
        Frame();
        t += 1.0f / 60.0f;
    }
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(goneAt[i] - goneAt[i - 1], 0.1f, 0.02f) << "note " << i;
    ASSERT_EQ(credits, (std::vector<int>{110, 120, 130, 140}));
    EXPECT_GT(goneAt[0], 0.9f) << "a note rises for the remove duration before its coin flies";
    // Each credit came as one coin landed, while the later ones were still flying.
    EXPECT_EQ(inFlightAtCredit, (std::vector<int>{3, 2, 1, 0}));
    Run(1.0f);
    EXPECT_EQ(Coins(), 140);
    EXPECT_EQ(PoolManager::Instance()->IdleCount(CoinPrefab), 30u) << "every coin went back to the pool";
}

// Coin flights scale with the screen: on a 540-pixel-wide screen coins scatter half as far and fly
// half as fast, in pixels, as on a 1080-pixel-wide one.
TEST_F(Money, CoinFlightsScaleWithTheScreenWidth)
{
    StartLevel({.Bought = 1, .InitCustomers = false});
    auto* coinsAnimator = CoinsAnimator::InstanceOrNull();
    ASSERT_NE(coinsAnimator, nullptr);
    struct Flight
    {
        int width;
        float coef;
    };
    for (Flight flight : {Flight{1080, 1.0f}, Flight{540, 0.5f}})
    {
        runtime->GetInput().SetScreenSize(flight.width, flight.width * 16 / 9);
        Frame();
        EXPECT_FLOAT_EQ(coinsAnimator->GetScreenCoef(), flight.coef);
        glm::vec2 spawn = coinsAnimator->TargetScreenPosition() + glm::vec2(-0.6f, 0.7f) * static_cast<float>(flight.width);
        bool landed = false;
        coinsAnimator->Animate(spawn, 1, [&] { landed = true; });
        // The fixture's timing: 0.1 s delay, 0.2 s pop-up, 0.1 s before the flight, linear flight.
        float scatter = 0.0f, fastest = 0.0f;
        std::optional<glm::vec2> last;
        for (int frames = 0; !landed && frames < 600; ++frames)
        {
            Frame();
            Engine::RectTransform* coin = nullptr;
            for (Engine::Transform* child : coinsAnimator->Target()->GetTransform().Children())
                if (child->GetGameObject().ActiveSelf())
                    coin = child->GetGameObject().GetComponent<Engine::RectTransform>();
            if (coin == nullptr)
                continue;
            glm::vec2 at = coinsAnimator->ScreenPositionOf(*coin);
            if (frames < 24)
                scatter = std::max(scatter, glm::length(at - spawn));
            else if (last)
                fastest = std::max(fastest, glm::length(at - *last) * 60.0f);
            last = at;
        }
        ASSERT_TRUE(landed) << flight.width;
        EXPECT_LE(scatter, 100.0f * flight.coef + 1.0f) << "scattered beyond the radius on a " << flight.width << "-pixel screen";
        EXPECT_NEAR(fastest, 1000.0f * flight.coef, 20.0f * flight.coef) << "flight speed on a " << flight.width << "-pixel screen";
    }
}

// A flight that never lands credits nothing: the reward belongs to the coin's arrival.
TEST_F(Money, AFlightCutShortCreditsNothing)
{
    StartLevel({.Bought = 1, .InitCustomers = false});
    sell->AddMoney(10, {0, 1, -2});
    Run(0.6f);
    SetCoins(100);
    StandInMoneyZone();
    ASSERT_TRUE(RunUntil([&] { return money->IsEmpty(); }, 0.5f));
    Run(1.2f);  // the note has become a coin in flight
    ASSERT_EQ(CoinsAnimator::InstanceOrNull()->CoinsInFlight(), 1);
    Object("Coins")->SetActive(false);
    Run(2.0f);
    EXPECT_EQ(Coins(), 100);
}
