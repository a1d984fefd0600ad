#include "engine/core/WallClock.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/RectTransform.h"
#include "game/away/AwayEarnings.h"
#include "game/away/AwayRecord.h"
#include "game/away/WelcomeBackUI.h"
#include "game/console/DeveloperPanel.h"
#include "game/console/QAConsole.h"
#include "game/hud/LevelUI.h"
#include "game/services/ServiceBackend.h"
#include "game/ui/SettingsPanelUI.h"
#include "tests/game/workers/WorkersLevel.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace
{
    constexpr int64_t T0 = 1'800'000'000;  // when the stored game was last seen
    constexpr int64_t Hour = 3600;

    // The stored record of a base that earned 100 coins a minute over ten measured minutes.
    std::string Record(std::optional<int64_t> lastSeen, double measuredSeconds = 600.0)
    {
        AwayRecord record;
        record.LastSeen = lastSeen;
        record.CoinsPerMinute = 100.0;
        record.MeasuredSeconds = measuredSeconds;
        return record.ToJson();
    }

    StoredGame BothWorkers()
    {
        StoredGame game;
        game.HunterHired = true;
        game.SellerHired = true;
        return game;
    }

    // The shipped game over a stored game with its wall clock held where a test puts it, and a
    // data folder of its own so that the next run (or a killed one) finds what was committed.
    class WelcomeBack : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Engine::Log::SetEcho(false);
            folder = TestFolder("away");
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
        }

        void TearDown() override
        {
            runtime.reset();
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
            std::filesystem::remove_all(KilledCopy(), ignored);
        }

        // Starts the game at now (seconds since 1970); a stored game or record replaces what an
        // earlier run left.
        void Launch(int64_t now, const StoredGame* game = nullptr, const std::string* record = nullptr)
        {
            runtime.reset();
            AnalyticsHelper::ResetForNewRun();
            Engine::RuntimeOptions options;
            options.AssetRoot = BRAINSQUEEZE_ASSET_DIR;
            options.DataFolder = folder.string();
            options.Seed = 5;
            runtime = std::make_unique<Engine::Runtime>(options);
            runtime->Clock().Hold(now);
            if (game != nullptr)
                runtime->Store().SetString(SaveLoadSystem::DataKey, game->Document());
            if (record != nullptr)
                runtime->Store().SetString(AwayEarnings::StoreKey, *record);
            std::string error;
            const std::string data = folder.string();
            ASSERT_TRUE(runtime->Start(
                &Game::RegisterComponents, [data](Engine::World& w) { Game::InstallServices(w, data); }, &error))
                << error;
            ASSERT_TRUE(
                RunUntil([] { return SceneController::InstanceOrNull() != nullptr && SceneController::Instance()->IsWired(); }, 10.0f))
                << "level 1 never wired";
            Run(1.5f);  // the fader uncovers and the pop-up has popped in
            ASSERT_NE(AwayEarnings::InstanceOrNull(), nullptr);
            ASSERT_NE(Away().PopUp(), nullptr) << "the main scene has no welcome-back pop-up";
        }

        // A new player: no store at all.
        void Wipe()
        {
            runtime.reset();
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
        }

        // Ends the run the way a killed process does: only what the store had committed is left.
        void Kill()
        {
            std::filesystem::path copy = KilledCopy();
            std::filesystem::remove_all(copy);
            std::filesystem::create_directories(copy);
            for (const char* file : {"save.db", "save.db-wal", "save.db-shm"})
                if (std::filesystem::exists(folder / file))
                    std::filesystem::copy_file(folder / file, copy / file);
            runtime.reset();  // its clean shutdown writes into the folder that is now thrown away
            std::filesystem::remove_all(folder);
            std::filesystem::rename(copy, folder);
        }

        void Frame() { runtime->Frame(1.0f / 60.0f); }
        void Run(float seconds)
        {
            for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
                Frame();
        }
        bool RunUntil(const std::function<bool()>& done, float limit)
        {
            for (int i = 0; i < static_cast<int>(limit * 60.0f); ++i)
            {
                if (done())
                    return true;
                Frame();
            }
            return done();
        }
        void Tap(Engine::Button& button)
        {
            glm::vec2 at = button.GetComponent<Engine::RectTransform>()->ScreenRect().Center();
            runtime->GetInput().PushPointer(Engine::PointerPhase::Down, at);
            Frame();
            runtime->GetInput().PushPointer(Engine::PointerPhase::Up, at);
            Frame();
        }
        // Taps a button of the pop-up and waits for the coins to land.
        bool Collect(bool doubled = false)
        {
            WelcomeBackUI& popUp = *Away().PopUp();
            Tap(doubled ? *popUp.DoubleButton() : *popUp.CollectButton());
            return RunUntil([this] { return Away().PendingCoins() == 0; }, 10.0f);
        }

        // By name in any loaded scene.
        Engine::GameObject* Find(const std::string& name)
        {
            std::function<Engine::GameObject*(Engine::GameObject&)> search = [&](Engine::GameObject& at) -> Engine::GameObject*
            {
                if (at.Name() == name && !at.IsDestroyed())
                    return &at;
                for (auto* child : at.GetTransform().Children())
                    if (auto* found = search(child->GetGameObject()))
                        return found;
                return nullptr;
            };
            Engine::World& world = runtime->GetWorld();
            for (int i = 0; i < world.SceneCount(); ++i)
                for (auto* top : world.GetSceneAt(i)->RootObjects())
                    if (auto* found = search(*top))
                        return found;
            return nullptr;
        }
        bool Shown(const std::string& name)
        {
            Engine::GameObject* object = Find(name);
            return object != nullptr && object->ActiveInHierarchy();
        }
        std::string LevelScene()
        {
            Engine::World& world = runtime->GetWorld();
            return world.SceneCount() > 1 ? world.GetSceneAt(1)->Name() : std::string();
        }
        bool StickOn() { return LevelUI::Instance()->MainJoystick()->GetGameObject().ActiveSelf(); }

        AwayEarnings& Away() { return *AwayEarnings::Instance(); }
        int Coins() { return SLS::Data()->Game.Coins.Value(); }
        // What the store holds now, as the next start would read it.
        int StoredCoins()
        {
            nlohmann::json data = nlohmann::json::parse(runtime->Store().GetString(SaveLoadSystem::DataKey, ""), nullptr, false);
            return data.is_object() ? data["Game"]["Coins"]["Value"].get<int>() : -1;
        }
        AwayRecord StoredRecord()
        {
            std::string warnings;
            AwayRecord record = AwayRecord::FromJson(runtime->Store().GetString(AwayEarnings::StoreKey, ""), warnings);
            EXPECT_EQ(warnings, "");
            return record;
        }
        std::filesystem::path KilledCopy() const { return folder.string() + "-killed"; }

        std::filesystem::path folder;
        std::unique_ptr<Engine::Runtime> runtime;
    };
}

TEST_F(WelcomeBack, AnHourAwayIsOfferedAndCollectedOnceAtRateTimesShare)
{
    StoredGame game = BothWorkers();
    std::string record = Record(T0);
    Launch(T0 + Hour, &game, &record);

    WelcomeBackUI& popUp = *Away().PopUp();
    ASSERT_TRUE(Away().IsOffered());
    EXPECT_TRUE(popUp.IsShown());
    EXPECT_EQ(popUp.AwayLabel()->GetText(), "离开了 1小时");
    EXPECT_EQ(popUp.CoinsLabel()->GetText(), "+3000");  // 100 a minute x 60 minutes x 0.5
    EXPECT_EQ(StoredRecord().PendingCoins, 3000) << "the reward is stored before it is offered";
    int reported = 0;
    for (const nlohmann::json& line : runtime->GetWorld().GetService<ServiceBackend>()->Recent())
        if (line.value("name", "") == "WelcomeBack")
        {
            ++reported;
            EXPECT_EQ(line["awaySeconds"], Hour);
            EXPECT_EQ(line["coins"], 3000);
        }
    EXPECT_EQ(reported, 1) << "one analytics event for the return";
    EXPECT_FALSE(LevelUI::Instance()->MainJoystick()->GetGameObject().ActiveSelf()) << "the character is held while it is open";

    ASSERT_TRUE(Collect());
    EXPECT_EQ(Coins(), 5000 + 3000);
    EXPECT_EQ(StoredCoins(), 8000);
    EXPECT_EQ(StoredRecord().PendingCoins, 0);
    EXPECT_FALSE(Away().IsOffered());
    EXPECT_TRUE(LevelUI::Instance()->MainJoystick()->GetGameObject().ActiveSelf());
    Run(1.0f);
    EXPECT_FALSE(popUp.IsShown());

    // Started again soon after: nothing more to collect.
    Launch(T0 + Hour + 100);
    EXPECT_FALSE(Away().IsOffered());
    EXPECT_FALSE(Away().PopUp()->IsShown());
    EXPECT_EQ(Coins(), 8000);
}

TEST_F(WelcomeBack, AKilledGameOffersTheSameRewardAgainAndPaysItOnce)
{
    StoredGame game = BothWorkers();
    std::string record = Record(T0);
    Launch(T0 + Hour, &game, &record);
    ASSERT_EQ(Away().PendingCoins(), 3000);
    Kill();

    // Killed with the pop-up open, back an hour later: the same amount, not a new one.
    Launch(T0 + 2 * Hour);
    ASSERT_TRUE(Away().IsOffered());
    EXPECT_EQ(Away().PendingCoins(), 3000);
    EXPECT_EQ(Away().PendingSeconds(), Hour);
    EXPECT_EQ(Away().PopUp()->CoinsLabel()->GetText(), "+3000");

    // Killed while the coins fly: they had not landed, so nothing was paid.
    Tap(*Away().PopUp()->CollectButton());
    Run(0.05f);
    ASSERT_EQ(Away().PendingCoins(), 3000) << "the coins landed too soon to kill the game in flight";
    Kill();

    Launch(T0 + 2 * Hour + 60);
    ASSERT_TRUE(Away().IsOffered());
    EXPECT_EQ(Coins(), 5000);
    ASSERT_TRUE(Collect());
    EXPECT_EQ(Coins(), 8000);
    Kill();  // right after the coins landed

    Launch(T0 + 2 * Hour + 120);
    EXPECT_FALSE(Away().IsOffered());
    EXPECT_EQ(Coins(), 8000) << "paid exactly once";
}

TEST_F(WelcomeBack, WhatAReturnPaysDependsOnTheTimeAwayTheWorkersAndTheRecord)
{
    struct Case
    {
        const char* what;
        int64_t away;
        bool hunter;
        bool seller;
        std::optional<std::string> record;  // none: no record stored
        int coins;                          // 0: no pop-up
    };
    const Case cases[] = {
        {"ten hours give the two-hour cap", 10 * Hour, true, true, Record(T0), 6000},
        {"thirty years ahead give the cap", 30LL * 366 * 24 * Hour, true, true, Record(T0), 6000},
        {"the seller alone earns", Hour, false, true, Record(T0), 3000},
        {"the clock moved back", -Hour, true, true, Record(T0), 0},
        {"under two minutes", 119, true, true, Record(T0), 0},
        {"no worker hired", Hour, false, false, Record(T0), 0},
        {"no stored time", Hour, true, true, Record(std::nullopt), 0},
        {"an unreadable time", Hour, true, true, std::string(R"({"LastSeen":"yesterday","CoinsPerMinute":100,"MeasuredSeconds":600})"), 0},
        {"a rate measured too briefly", Hour, true, true, Record(T0, 30.0), 0},
        {"no record at all", Hour, true, true, std::nullopt, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Wipe();
        StoredGame game;
        game.HunterHired = c.hunter;
        game.SellerHired = c.seller;
        Launch(T0 + c.away, &game, c.record ? &*c.record : nullptr);
        EXPECT_EQ(Away().IsOffered(), c.coins > 0);
        EXPECT_EQ(Away().PopUp()->IsShown(), c.coins > 0);
        EXPECT_EQ(Away().PendingCoins(), c.coins);
        EXPECT_EQ(Coins(), 5000) << "nothing is paid before the player collects";
        EXPECT_EQ(StoredRecord().LastSeen, T0 + c.away) << "the time of this start is stored whatever was paid";
        bool unreadable = c.record && c.record->find("yesterday") != std::string::npos;
        EXPECT_EQ(runtime->Store().GetString(std::string(AwayEarnings::StoreKey) + ".Unreadable." + std::to_string(T0 + c.away)),
                  unreadable ? c.record : std::nullopt)
            << "an unreadable record is kept aside";
        if (c.coins > 0)
        {
            ASSERT_TRUE(Collect());
            EXPECT_EQ(Coins(), 5000 + c.coins);
        }
    }
}

TEST_F(WelcomeBack, TheDoubleRewardPaysTwiceAfterAnAdAndOnceWhenNoneIsReady)
{
    for (bool adReady : {true, false})
    {
        SCOPED_TRACE(adReady ? "an ad was watched" : "no ad was ready");
        StoredGame game = BothWorkers();
        std::string record = Record(T0);
        Launch(T0 + Hour, &game, &record);
        ServiceBackend& backend = *runtime->GetWorld().GetService<ServiceBackend>();
        backend.SetRewardedAdMode(adReady ? ServiceBackend::RewardedAds::Watched : ServiceBackend::RewardedAds::None);
        ASSERT_TRUE(Collect(true));
        EXPECT_EQ(Coins(), 5000 + (adReady ? 6000 : 3000));
        EXPECT_EQ(StoredCoins(), Coins());
        EXPECT_EQ(backend.CountOf("ads", "ShowRewarded"), 1);
        // A second tap on a button of the fading pop-up pays nothing more.
        Tap(*Away().PopUp()->DoubleButton());
        Run(1.0f);
        EXPECT_EQ(Coins(), 5000 + (adReady ? 6000 : 3000));
    }
}

TEST_F(WelcomeBack, AnAdThatNeverAnswersFallsBackToTheSingleRewardAndALateAnswerPaysNothing)
{
    StoredGame game = BothWorkers();
    std::string record = Record(T0);
    Launch(T0 + Hour, &game, &record);
    ServiceBackend& backend = *runtime->GetWorld().GetService<ServiceBackend>();
    backend.SetRewardedAdMode(ServiceBackend::RewardedAds::Held);
    Tap(*Away().PopUp()->DoubleButton());
    Run(2.0f);
    EXPECT_EQ(Away().PendingCoins(), 3000) << "still waiting for the ad";
    EXPECT_EQ(Coins(), 5000);
    // After the ad's timeout (5 s of real time) the single reward is paid.
    ASSERT_TRUE(RunUntil([this] { return Away().PendingCoins() == 0; }, 6.0f)) << "the wait for the ad never ended";
    EXPECT_EQ(Coins(), 8000);

    EXPECT_TRUE(backend.AnswerHeldRewarded(true));
    Run(2.0f);
    EXPECT_EQ(Coins(), 8000) << "an answer after the timeout pays nothing more";
}

TEST_F(WelcomeBack, TheRateIsWhatTheSellersDeliveriesWillBePaidPerMinuteOfPlay)
{
    StoredGame game;
    game.SellerHired = true;
    Launch(T0, &game);
    SceneController& hub = *SceneController::Instance();
    SellController& counter = *hub.SellController();
    Engine::Component* seller = hub.SellerAssistantManager()->Seller();
    // Paid in whole banknotes of 10: a 35-coin bottle brings 30. The player's own bottles do not count.
    counter.OnProductHandedOver.Invoke(seller, 35);
    counter.OnProductHandedOver.Invoke(seller, 35);
    counter.OnProductHandedOver.Invoke(hub.Player(), 100);
    Run(61.0f);
    SLS::Save();
    AwayRecord record = StoredRecord();
    ASSERT_GT(record.MeasuredSeconds, 60.0);
    EXPECT_NEAR(record.CoinsPerMinute, 60.0 / (record.MeasuredSeconds / 60.0), 1e-6);
}

// The console's win or lose pressed while the pop-up is open: the end screen takes the screen and
// the stick, the pop-up steps aside, and the reward (still stored) comes back once the next level
// is in, to be paid once.
TEST_F(WelcomeBack, AnEndScreenTakesOverFromThePopUpAndTheRewardIsOfferedOnTheNextLevel)
{
    struct Case
    {
        const char* what;
        bool won;
        bool adAwaited;  // the double reward tapped and its ad not answered yet
        const char* wayOn;
        const char* nextScene;
        int scoreCoins;
    };
    const Case cases[] = {
        {"win", true, false, "WinNoThanks", "Level1", 100},  // stored level 3 maps onto the first scene
        {"lose", false, false, "LoseRestart", "Level2", 0},
        {"win while the ad is awaited", true, true, "WinNoThanks", "Level1", 100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Wipe();
        StoredGame game = BothWorkers();
        game.Level = 2;
        std::string record = Record(T0);
        Launch(T0 + Hour, &game, &record);
        ASSERT_EQ(LevelScene(), "Level2");
        ASSERT_TRUE(Away().PopUp()->IsShown());
        ServiceBackend& backend = *runtime->GetWorld().GetService<ServiceBackend>();

        // The pop-up is in front: the level's settings gear under it does not answer.
        auto* settings = Find("Settings")->GetComponent<Morvane::UI::SettingsPanelUI>();
        Tap(*Find("SettingsButton")->GetComponent<Engine::Button>());
        Run(0.6f);
        EXPECT_FALSE(settings->IsOpened());

        if (c.adAwaited)
        {
            backend.SetRewardedAdMode(ServiceBackend::RewardedAds::Held);
            Tap(*Away().PopUp()->DoubleButton());
            Run(0.5f);
            ASSERT_TRUE(Away().PopUp()->IsShown());
        }
        c.won ? DeveloperPanel::InstanceOrNull()->GetQAConsole()->WinLevel()
              : DeveloperPanel::InstanceOrNull()->GetQAConsole()->LoseLevel();
        Run(1.0f);
        EXPECT_TRUE(Shown(c.won ? "WinContent" : "LoseContent"));
        EXPECT_FALSE(Away().PopUp()->IsShown());
        EXPECT_FALSE(Away().IsOffered());
        EXPECT_FALSE(StickOn());
        EXPECT_EQ(Away().PendingCoins(), 3000);
        EXPECT_EQ(StoredRecord().PendingCoins, 3000) << "the reward is still the player's";
        if (c.adAwaited)
        {
            // The ad answers late, under the end screen: it pays nothing and gives back no stick.
            EXPECT_TRUE(backend.AnswerHeldRewarded(true));
            Run(6.0f);
            EXPECT_EQ(Away().PendingCoins(), 3000);
            EXPECT_FALSE(StickOn());
        }

        ASSERT_TRUE(RunUntil([&] { return Shown(c.wayOn); }, 8.0f)) << c.wayOn << " never appeared";
        Run(0.5f);
        int coins = Coins();
        EXPECT_EQ(coins, 5000 + c.scoreCoins) << "only the score was paid so far";
        Tap(*Find(c.wayOn)->GetComponent<Engine::Button>());
        ASSERT_TRUE(RunUntil([&] { return LevelScene() == c.nextScene && Away().IsOffered(); }, 10.0f))
            << "the reward was not offered again on the next level";
        Run(1.0f);
        EXPECT_TRUE(Away().PopUp()->IsShown());
        EXPECT_FALSE(Shown("WinContent"));
        EXPECT_FALSE(Shown("LoseContent"));
        EXPECT_FALSE(StickOn());
        backend.SetRewardedAdMode(ServiceBackend::RewardedAds::None);
        ASSERT_TRUE(Collect());
        Run(1.0f);
        EXPECT_EQ(Coins(), coins + 3000);
        EXPECT_EQ(StoredCoins(), coins + 3000);
        EXPECT_TRUE(StickOn());
        EXPECT_FALSE(Away().PopUp()->IsShown());
    }
}
