#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/AssetField.h"
#include "game/core/foundation/ImprovedBehaviour.h"
#include "game/upgrades/UpgradableProperty.h"

#include <memory>
#include <string>
#include <vector>

class Collector;
class DelayedTrigger;
class ExtractorsController;
class PlayerController;
class SellController;
class Zombie;
class ZombieManager;

// Guides the first play: buy the first extractor, hunt, bring the catch home, wait for juice,
// pick it up and sell it; then the grass hint and, once the coins cover it, the extractor
// upgrade. Each stage shows a HUD line and, where there is a place to go, a line on the ground
// from the character to it. Finished parts are stored, so they never come back.
class TutorialManager : public ImprovedBehaviour
{
public:
    enum class Stage : int32_t
    {
        None = 0,
        Purchase,
        Hunt,
        DragToBase,
        WaitForJuice,
        PickUp,
        Sell,
        Grass,
    };

    // The systems the tutorial follows, handed over by the level hub (any may be missing).
    struct LevelSystems
    {
        PlayerController* player = nullptr;
        ::ZombieManager* zombies = nullptr;
        ::ExtractorsController* machines = nullptr;
        ::Collector* collector = nullptr;
        ::SellController* counter = nullptr;
    };

    void Init(const LevelSystems& level);
    void OnDestroy() override;

    // The basic stage waiting for its event (None between stages and after the basic tutorial).
    Stage CurrentStage() const { return stage; }
    bool IsPathOn() const { return isPathOn; }
    bool IsUpgradePromptShown() const { return upgradePromptShown; }
    bool IsGrassHintRunning() const { return grassSubscription.Active(); }
    Engine::LineRenderer* PathLine() const { return pathLine.Get(); }
    // Where the guide line points now (its far end), while it is on.
    Engine::GameObject* PathTarget() const { return pathTarget.Get(); }
    Engine::GameObject* Arrow() const { return arrow.Get(); }

    static void Reflect(Engine::TypeBuilder<TutorialManager>& type);

private:
    void ShowStage(Engine::GameObject* target, const std::string& text);
    void ShowStage(const std::string& text);
    void StopStage();
    void StartPath(Engine::GameObject* target);
    void StopPath();
    Engine::Routine FollowPath();
    // The hunt stage points at the nearest catchable zombie, and at the next one once it is caught.
    Engine::GameObject* NearestZombie() const;
    void After(float seconds, void (TutorialManager::*next)());

    void StartPurchase();
    void CompletePurchase();
    void StartHunt();
    void StartDragToBase();
    void StartWaitForJuice();
    void StartPickUp();
    void StartSell();
    void CompleteSell();
    void StartGrass();
    void OnGrass(bool entered);
    void StartUpgrade();
    void OnCoinsChanged(int coins);
    void CompleteUpgrade();

    float stagesInterval = 1.0f;
    float grassStagesDelay = 10.0f;
    Engine::Ref<Engine::GameObject> extractorUnlockerCheckPoint;
    std::vector<Engine::Ref<Engine::GameObject>> hideOnTutorial;
    Engine::Ref<Engine::GameObject> extractorInteractionCheckPoint;
    Engine::Ref<Engine::GameObject> extractorUpgradeCheckPoint;
    // Where to stand at the collector and at the counter; without them the line points at the
    // collector's and the counter's own objects.
    Engine::Ref<Engine::GameObject> collectorCheckPoint;
    Engine::Ref<Engine::GameObject> sellCheckPoint;
    std::shared_ptr<const UpgradableProperty> extractorCapacityUpgrade;
    std::shared_ptr<const UpgradableProperty> extractorIncomeUpgrade;
    Engine::Ref<Engine::LineRenderer> pathLine;
    float pathElevation = 0.5f;
    float pathStartOffset = 0.0f;  // how far ahead of the character the line starts
    Engine::Ref<Engine::GameObject> arrow;
    float interval = 2.0f;
    float amplitude = 1.0f;
    float scaleDuration = 0.5f;
    std::string purchaseText = "购买提取器！";
    std::string huntText = "猎杀僵尸！";
    std::string dragText = "将僵尸拖到基地！";
    std::string waitText = "等待果汁产生！";
    std::string pickUpText = "拿起果汁！";
    std::string sellText = "出售果汁！";
    std::string upgradeText = "升级提取器！";

    bool isPathOn = false;
    bool followNearestZombie = false;
    bool upgradePromptShown = false;
    bool deliveredEarly = false;
    Stage stage = Stage::None;
    Engine::Ref<Engine::GameObject> playerObject;
    Engine::Ref<Engine::GameObject> pathTarget;
    std::vector<Engine::Ref<DelayedTrigger>> silencedPads;  // the hidden objects' pads, off while hidden
    Engine::RoutineHandle pathFollowingCoroutine;
    Engine::Ref<PlayerController> levelPlayer;
    Engine::Ref<::ZombieManager> levelZombies;
    Engine::Ref<::ExtractorsController> levelMachines;
    Engine::Ref<::Collector> levelCollector;
    Engine::Ref<::SellController> levelCounter;

    // The one basic stage's event, the grass report, and the upgrade prompt's three.
    Engine::Subscription stageSubscription;
    Engine::Subscription grassSubscription;
    Engine::Subscription coinsSubscription;
    Engine::Subscription capacitySubscription;
    Engine::Subscription incomeSubscription;
};
