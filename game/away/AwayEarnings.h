#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/scene/AssetField.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/away/AwayRecord.h"
#include "game/away/AwaySettings.h"
#include "game/away/IncomeMeter.h"
#include "game/core/foundation/SceneSingleton.h"

#include <cstdint>
#include <memory>

class SellController;
class WelcomeBackUI;

// The base keeps earning while the game is closed. While playing, the coins the seller
// assistant brings to the counter are measured; every save stores that rate and the wall-clock
// time. On the next start the time away (capped) times the rate times a share is offered in the
// welcome-back pop-up. The amount is stored before it is offered and cleared in the same commit
// that credits it, so it is paid exactly once even if the game dies in between.
class AwayEarnings : public SceneSingleton<AwayEarnings>
{
public:
    static constexpr const char* StoreKey = "Away";
    static constexpr const char* AdPlacement = "WelcomeBack";

    // Coins credited for a return: the absence in seconds and the coins added.
    Engine::Event<int64_t, int> OnCollected;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The level's counter is wired: measure its seller's deliveries, and offer a pending reward.
    void OnLevelWired(SellController* counter);
    void Collect(bool doubled);

    int PendingCoins() const { return record.PendingCoins; }
    int64_t PendingSeconds() const { return record.PendingSeconds; }
    bool IsOffered() const { return phase == Phase::Offered; }
    const IncomeMeter& Meter() const { return meter; }
    IncomeMeter& Meter() { return meter; }
    const AwaySettings& Settings() const { return *settings; }
    WelcomeBackUI* PopUp() const { return popUp.Get(); }

    static void Reflect(Engine::TypeBuilder<AwayEarnings>& type);

private:
    enum class Phase
    {
        Idle,
        Offered,
        Collecting,
    };

    void WriteRecord();
    void Commit();
    void Offer();
    void AdAnswered(int request, bool rewarded);
    void Fly(int coins);
    void StepAside();
    void Credit(int coins);
    bool WorkerHired() const;
    Engine::Routine AdTimeout(int request);

    std::shared_ptr<const AwaySettings> settings;
    Engine::Ref<WelcomeBackUI> popUp;

    AwayRecord record;
    // The record's text, kept so writing it on every save reuses its memory.
    std::string recordText;
    IncomeMeter meter;
    Phase phase = Phase::Idle;
    int adRequest = 0;
    bool loaded = false;
    Engine::Subscription savedSubscription;
    Engine::Subscription deliverySubscription;
    Engine::Subscription collectSubscription;
    Engine::Subscription levelEndSubscription;
};
