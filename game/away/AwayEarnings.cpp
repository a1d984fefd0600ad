#include "game/away/AwayEarnings.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"
#include "game/away/OfflineIncome.h"
#include "game/away/WelcomeBackUI.h"
#include "game/core/flow/GameC.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/core/save/SaveLoadSystem.h"
#include "game/hud/LevelUI.h"
#include "game/services/AnalyticsHelper.h"
#include "game/services/MaxSDKHelper.h"
#include "game/trade/CoinsAnimator.h"
#include "game/trade/SellController.h"
#include "game/workers/SellerAssistant.h"

namespace
{
    int64_t Now(Engine::World& world)
    {
        Engine::WallClock* clock = world.GetService<Engine::WallClock>();
        return clock != nullptr ? clock->NowSeconds() : Engine::WallClock().NowSeconds();
    }
}

void AwayEarnings::Reflect(Engine::TypeBuilder<AwayEarnings>& type)
{
    type.Field("settings", &AwayEarnings::settings).Field("popUp", &AwayEarnings::popUp);
}

void AwayEarnings::Awake()
{
    SceneSingleton::Awake();
    if (!settings)
        settings = std::make_shared<const AwaySettings>();
    meter.Configure(settings->windowMinutes, settings->minMeasuredMinutes * 60.0);

    Engine::KeyValueStore* store = GetWorld().GetService<Engine::KeyValueStore>();
    std::optional<std::string> text = store != nullptr ? store->GetString(StoreKey) : std::nullopt;
    if (text)
    {
        std::string warnings;
        record = AwayRecord::FromJson(*text, warnings);
        if (!warnings.empty())
        {
            // The text is kept where no later save overwrites it; what could be read is used.
            std::string kept = std::string(StoreKey) + ".Unreadable." + std::to_string(Now(GetWorld()));
            store->SetString(kept, *text);
            Engine::Log::Warning("Away data under \"" + std::string(StoreKey) + "\" is partly unreadable (" + warnings +
                                     "); those values are left out, and the text is kept under \"" + kept + "\".",
                                 this);
        }
    }
    else if (store != nullptr && store->HasKey(StoreKey))
        Engine::Log::Warning("Away data under \"" + std::string(StoreKey) + "\" is not text; the time away is not counted.", this);

    int64_t now = Now(GetWorld());
    // A reward still pending is offered again as it was; a new absence is only counted without one.
    if (record.PendingCoins <= 0)
    {
        record.PendingCoins = 0;
        record.PendingSeconds = 0;
        std::optional<int64_t> away = OfflineIncome::AwaySeconds(now, record.LastSeen);
        bool measured = record.MeasuredSeconds >= settings->minMeasuredMinutes * 60.0;
        int coins = away && measured && WorkerHired() ? OfflineIncome::Coins(record.CoinsPerMinute, *away, *settings) : 0;
        if (coins > 0)
        {
            record.PendingCoins = coins;
            record.PendingSeconds = *away;
            AnalyticsHelper::WelcomeBack(*away, coins);
        }
        else if (record.LastSeen && now < *record.LastSeen)
            Engine::Log::Info("Away - the clock is behind the last time the game ran; no time away is counted.", this);
    }
    meter.Seed(record.CoinsPerMinute, record.MeasuredSeconds);
    loaded = true;
    // The pending amount and the new time are committed before anything is shown.
    WriteRecord();
    Commit();
}

void AwayEarnings::Start()
{
    if (SaveLoadSystem* saves = SaveLoadSystem::InstanceOrNull())
        savedSubscription = Engine::Subscription(saves->OnSaved, [this] { WriteRecord(); });
    if (WelcomeBackUI* panel = popUp.Get())
        collectSubscription = Engine::Subscription(panel->OnCollectPressed, [this](bool doubled) { Collect(doubled); });
    if (GameC* game = GameC::InstanceOrNull())
        levelEndSubscription = Engine::Subscription(game->OnLevelEnd, [this](bool) { StepAside(); });
}

void AwayEarnings::StepAside()
{
    // Coins already in flight land as they would; only an open pop-up gives way.
    WelcomeBackUI* panel = popUp.Get();
    if (panel == nullptr || !panel->IsShown() || record.PendingCoins <= 0)
        return;
    // The end screen takes the screen and the stick; the reward stays stored and is offered
    // again when the next level is in. An ad still being waited for pays nothing now.
    ++adRequest;
    phase = Phase::Idle;
    panel->Hide();
}

void AwayEarnings::Update() { meter.Tick(GetWorld().GetTime().DeltaTime(), WorkerHired()); }

void AwayEarnings::OnDestroy()
{
    // Closing: the last time seen is now.
    if (loaded)
        WriteRecord();
}

bool AwayEarnings::WorkerHired() const
{
    SaveLoadData* data = SLS::Data();
    return data != nullptr && (data->UpgradeData.UnlockedHunters.Value() > 0 || data->UpgradeData.UnlockeSalers.Value() > 0);
}

void AwayEarnings::WriteRecord()
{
    Engine::KeyValueStore* store = GetWorld().GetService<Engine::KeyValueStore>();
    if (store == nullptr)
        return;
    record.LastSeen = Now(GetWorld());
    record.CoinsPerMinute = meter.CoinsPerMinute();
    record.MeasuredSeconds = meter.MeasuredSeconds();
    record.WriteJson(recordText);
    store->AssignString(StoreKey, recordText);
}

void AwayEarnings::Commit()
{
    Engine::KeyValueStore* store = GetWorld().GetService<Engine::KeyValueStore>();
    if (store != nullptr && store->HasPendingChanges() && !store->Save())
        Engine::Log::Error("Away - saving the store failed: " + store->LastError(), this);
}

void AwayEarnings::OnLevelWired(SellController* counter)
{
    deliverySubscription = Engine::Subscription();
    if (counter != nullptr)
    {
        int notes = counter->MoneyPerBucks();
        deliverySubscription = Engine::Subscription(counter->OnProductHandedOver,
                                                    [this, notes](Engine::Component* carrier, int price)
                                                    {
                                                        // What the customer will pay for it: whole banknotes.
                                                        if (dynamic_cast<SellerAssistant*>(carrier) != nullptr && notes > 0)
                                                            meter.AddCoins(static_cast<double>(price / notes * notes));
                                                    });
    }
    // A flight cut off by the level going away never landed: offer the reward again.
    if (record.PendingCoins > 0 && phase != Phase::Offered)
    {
        ++adRequest;
        Offer();
    }
}

void AwayEarnings::Offer()
{
    WelcomeBackUI* panel = popUp.Get();
    if (panel == nullptr)
    {
        // Without the pop-up the reward is still the player's.
        Engine::Log::Warning("Away - no welcome-back pop-up is set; the coins are credited at once.", this);
        Credit(record.PendingCoins);
        return;
    }
    phase = Phase::Offered;
    // Like the level's own pop-ups, this one holds the character still while it is open.
    if (LevelUI* hud = LevelUI::InstanceOrNull())
        hud->TurnInput(false);
    panel->Show(record.PendingSeconds, OfflineIncome::CountedSeconds(record.PendingSeconds, *settings), record.PendingCoins,
                settings->capMinutes);
}

void AwayEarnings::Collect(bool doubled)
{
    if (phase != Phase::Offered || record.PendingCoins <= 0)
        return;
    phase = Phase::Collecting;
    if (WelcomeBackUI* panel = popUp.Get())
        panel->SetButtonsInteractable(false);
    if (!doubled)
    {
        Fly(record.PendingCoins);
        return;
    }
    int request = ++adRequest;
    StartRoutine(AdTimeout(request));
    Engine::Ref<AwayEarnings> self(this);
    MaxSDKHelper::ShowRewardedAd(AdPlacement,
                                 [self, request](bool rewarded)
                                 {
                                     if (AwayEarnings* live = self.Get())
                                         live->AdAnswered(request, rewarded);
                                 });
}

Engine::Routine AwayEarnings::AdTimeout(int request)
{
    co_await Engine::WaitRealSeconds{settings->rewardedAdTimeoutSeconds};
    if (request == adRequest)
    {
        Engine::Log::Info("Away - the rewarded ad did not answer in time; the single reward is paid.", this);
        AdAnswered(request, false);
    }
}

void AwayEarnings::AdAnswered(int request, bool rewarded)
{
    // Only the first answer to the latest request counts: a late one after the timeout is dropped.
    if (request != adRequest || phase != Phase::Collecting)
        return;
    ++adRequest;
    int coins = record.PendingCoins;
    if (rewarded)
        coins = coins > OfflineIncome::MaxCoins / 2 ? OfflineIncome::MaxCoins : coins * 2;
    Fly(coins);
}

void AwayEarnings::Fly(int coins)
{
    WelcomeBackUI* panel = popUp.Get();
    CoinsAnimator* animator = CoinsAnimator::InstanceOrNull();
    if (panel != nullptr)
        panel->Hide();
    if (LevelUI* hud = LevelUI::InstanceOrNull())
        hud->TurnInput(true);
    if (animator == nullptr || panel == nullptr)
    {
        Credit(coins);
        return;
    }
    Engine::Ref<AwayEarnings> self(this);
    animator->Animate(panel->CoinsOrigin(), settings->flightCoins,
                      [self, coins]
                      {
                          if (AwayEarnings* live = self.Get())
                              live->Credit(coins);
                      });
}

void AwayEarnings::Credit(int coins)
{
    if (record.PendingCoins <= 0)
        return;
    int64_t seconds = record.PendingSeconds;
    record.PendingCoins = 0;
    record.PendingSeconds = 0;
    phase = Phase::Idle;
    if (SaveLoadData* data = SLS::Data())
        data->Game.Coins.SetValue(OfflineIncome::AddClamped(data->Game.Coins.Value(), coins));
    // The coins and the cleared reward go into the store together, in one commit.
    SLS::Save();
    WriteRecord();
    Commit();
    Engine::Log::Info("Away - " + std::to_string(coins) + " coins collected for " + std::to_string(seconds) + " s away.", this);
    OnCollected.Invoke(seconds, coins);
}
