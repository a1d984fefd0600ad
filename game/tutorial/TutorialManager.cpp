#include "game/tutorial/TutorialManager.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/foundation/CoroutineTemplate.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/core/triggers/DelayedTrigger.h"
#include "game/hud/LevelUI.h"
#include "game/hunting/HunterController.h"
#include "game/player/PlayerController.h"
#include "game/production/Collector.h"
#include "game/production/Extractor.h"
#include "game/production/ExtractorsController.h"
#include "game/trade/SellController.h"
#include "game/zombies/Zombie.h"
#include "game/zombies/ZombieManager.h"

void TutorialManager::Reflect(Engine::TypeBuilder<TutorialManager>& type)
{
    type.Field("stagesInterval", &TutorialManager::stagesInterval)
        .Field("grassStagesDelay", &TutorialManager::grassStagesDelay)
        .Field("extractorUnlockerCheckPoint", &TutorialManager::extractorUnlockerCheckPoint)
        .Field("hideOnTutorial", &TutorialManager::hideOnTutorial)
        .Field("extractorInteractionCheckPoint", &TutorialManager::extractorInteractionCheckPoint)
        .Field("extractorUpgradeCheckPoint", &TutorialManager::extractorUpgradeCheckPoint)
        .Field("collectorCheckPoint", &TutorialManager::collectorCheckPoint)
        .Field("sellCheckPoint", &TutorialManager::sellCheckPoint)
        .Field("extractorCapacityUpgrade", &TutorialManager::extractorCapacityUpgrade)
        .Field("extractorIncomeUpgrade", &TutorialManager::extractorIncomeUpgrade)
        .Field("pathLine", &TutorialManager::pathLine)
        .Field("pathElevation", &TutorialManager::pathElevation)
        .Field("pathStartOffset", &TutorialManager::pathStartOffset)
        .Field("arrow", &TutorialManager::arrow)
        .Field("interval", &TutorialManager::interval)
        .Field("amplitude", &TutorialManager::amplitude)
        .Field("scaleDuration", &TutorialManager::scaleDuration)
        .Field("purchaseText", &TutorialManager::purchaseText)
        .Field("huntText", &TutorialManager::huntText)
        .Field("dragText", &TutorialManager::dragText)
        .Field("waitText", &TutorialManager::waitText)
        .Field("pickUpText", &TutorialManager::pickUpText)
        .Field("sellText", &TutorialManager::sellText)
        .Field("upgradeText", &TutorialManager::upgradeText);
}

void TutorialManager::Init(const LevelSystems& level)
{
    if (Engine::GameObject* marker = arrow.Get())
    {
        marker->GetTransform().SetLocalScale(glm::vec3(0.0f));
        marker->SetActive(false);
    }
    if (Engine::LineRenderer* line = pathLine.Get())
        line->GetGameObject().SetActive(false);
    levelPlayer = Engine::Ref<PlayerController>(level.player);
    levelZombies = Engine::Ref<::ZombieManager>(level.zombies);
    levelMachines = Engine::Ref<::ExtractorsController>(level.machines);
    levelCollector = Engine::Ref<::Collector>(level.collector);
    levelCounter = Engine::Ref<::SellController>(level.counter);
    PlayerController* player = levelPlayer.Get();
    playerObject = player != nullptr ? Engine::Ref<Engine::GameObject>(&player->GetGameObject()) : Engine::Ref<Engine::GameObject>();

    SaveLoadData* save = SLS::Data();
    if (save == nullptr)
        return;
    GameData& game = save->Game;
    if (!game.IsPurchaseTutorialComplete.Value())
    {
        // A save that already holds a machine has done what this stage asks.
        ExtractorsController* machines = levelMachines.Get();
        if (machines == nullptr || machines->Level() == 0)
        {
            StartPurchase();
            return;
        }
        game.IsPurchaseTutorialComplete.SetValue(true);
    }
    if (!game.IsBasicTutorialComplete.Value())
        StartHunt();
    else if (!game.IsGrassTutorialComplete.Value())
        StartGrass();
    if (!game.IsUpgradeTutorialComplete.Value())
        StartUpgrade();
}

void TutorialManager::OnDestroy()
{
    stageSubscription.Release();
    grassSubscription.Release();
    coinsSubscription.Release();
    capacitySubscription.Release();
    incomeSubscription.Release();
}

// Stage display

void TutorialManager::ShowStage(Engine::GameObject* target, const std::string& text)
{
    StartPath(target);
    if (LevelUI* hud = LevelUI::InstanceOrNull())
        hud->SetTutorialText(text);
}

void TutorialManager::ShowStage(const std::string& text)
{
    if (LevelUI* hud = LevelUI::InstanceOrNull())
        hud->SetTutorialText(text);
}

void TutorialManager::StopStage()
{
    StopPath();
    upgradePromptShown = false;
    if (LevelUI* hud = LevelUI::InstanceOrNull())
        hud->HideTutorialText();
}

void TutorialManager::StartPath(Engine::GameObject* target)
{
    if (Engine::LineRenderer* line = pathLine.Get())
        line->GetGameObject().SetActive(true);
    isPathOn = true;
    if (pathFollowingCoroutine.IsValid())
        StopRoutine(pathFollowingCoroutine);
    pathTarget = target != nullptr ? Engine::Ref<Engine::GameObject>(target) : Engine::Ref<Engine::GameObject>();
    pathFollowingCoroutine = StartRoutine(FollowPath());
}

void TutorialManager::StopPath()
{
    isPathOn = false;
    followNearestZombie = false;
    if (Engine::LineRenderer* line = pathLine.Get())
        line->GetGameObject().SetActive(false);
    if (pathFollowingCoroutine.IsValid())
        StopRoutine(pathFollowingCoroutine);
    pathFollowingCoroutine = {};
}

Engine::GameObject* TutorialManager::NearestZombie() const
{
    ZombieManager* zombies = levelZombies.Get();
    Engine::GameObject* player = playerObject.Get();
    if (zombies == nullptr || player == nullptr)
        return nullptr;
    Zombie* nearest = zombies->GetClosestZombie(player->GetTransform().Position(), 0);
    return nearest != nullptr ? &nearest->GetGameObject() : nullptr;
}

Engine::Routine TutorialManager::FollowPath()
{
    while (isPathOn)
    {
        if (followNearestZombie)
        {
            // The zombie pointed at was caught (by anyone) or has gone: point at the next one.
            Engine::GameObject* current = pathTarget.Get();
            Zombie* zombie = current != nullptr ? current->GetComponent<Zombie>() : nullptr;
            if (zombie == nullptr || zombie->IsDead() || !current->ActiveInHierarchy())
                if (Engine::GameObject* next = NearestZombie())
                    pathTarget = Engine::Ref<Engine::GameObject>(next);
        }
        Engine::GameObject* target = pathTarget.Get();
        Engine::GameObject* player = playerObject.Get();
        Engine::LineRenderer* line = pathLine.Get();
        if (target != nullptr && player != nullptr && line != nullptr)
        {
            glm::vec3 far = target->GetTransform().Position();
            glm::vec3 near = player->GetTransform().Position();
            far.y = pathElevation;
            near.y = pathElevation;
            // Start a step ahead of the character, where its body does not hide the line.
            const glm::vec3 ahead = far - near;
            const float length = glm::length(ahead);
            if (length > pathStartOffset * 2.0f)
                near += ahead * (pathStartOffset / length);
            line->Points.resize(2);
            line->Points[0] = far;
            line->Points[1] = near;
            // The line's own object marks where it points, for anyone reading the scene.
            line->GetTransform().SetPosition(far);
        }
        co_await Engine::WaitFrame{};
    }
}

void TutorialManager::After(float seconds, void (TutorialManager::*next)())
{
    Engine::Ref<TutorialManager> self(this);
    CoroutineTemplate::WaitAndDoCoroutine(this, seconds,
                                          [self, next]
                                          {
                                              if (TutorialManager* live = self.Get())
                                                  (live->*next)();
                                          });
}

// The basic tutorial

void TutorialManager::StartPurchase()
{
    ExtractorsController* machines = levelMachines.Get();
    if (machines == nullptr)
        return;
    stage = Stage::Purchase;
    for (const auto& hidden : hideOnTutorial)
        if (Engine::GameObject* object = hidden.Get())
        {
            object->GetTransform().SetLocalScale(glm::vec3(0.0f));
            // A pad out of sight must not take the coins meant for the first machine, nor open a shop.
            for (DelayedTrigger* pad : object->GetComponentsInChildren<DelayedTrigger>(true))
            {
                pad->SetInteractable(false);
                silencedPads.emplace_back(pad);
            }
        }
    stageSubscription = Engine::Subscription(machines->OnLevelUp, [this](int) { CompletePurchase(); });
    ShowStage(extractorUnlockerCheckPoint.Get(), purchaseText);
}

void TutorialManager::CompletePurchase()
{
    stageSubscription.Release();
    stage = Stage::None;
    if (SaveLoadData* save = SLS::Data())
        save->Game.IsPurchaseTutorialComplete.SetValue(true);
    for (const auto& hidden : hideOnTutorial)
        if (Engine::GameObject* object = hidden.Get())
        {
            Engine::Tweens::Kill(object);
            Engine::Tweens::Scale(object->GetTransform(), glm::vec3(1.0f), 0.5f)->SetEase(Engine::Ease::OutCubic);
        }
    for (const auto& silenced : silencedPads)
        if (DelayedTrigger* pad = silenced.Get())
            pad->SetInteractable(true);
    silencedPads.clear();
    StopStage();
    After(stagesInterval, &TutorialManager::StartHunt);
}

void TutorialManager::StartHunt()
{
    PlayerController* player = levelPlayer.Get();
    ::HunterController* hunter = player != nullptr ? player->HunterController() : nullptr;
    if (hunter == nullptr)
        return;
    stage = Stage::Hunt;
    stageSubscription = Engine::Subscription(hunter->OnShot,
                                             [this](glm::vec3)
                                             {
                                                 stageSubscription.Release();
                                                 stage = Stage::None;
                                                 StopStage();
                                                 After(stagesInterval, &TutorialManager::StartDragToBase);
                                             });
    ShowStage(NearestZombie(), huntText);
    followNearestZombie = true;
}

void TutorialManager::StartDragToBase()
{
    ::Collector* collector = levelCollector.Get();
    if (collector == nullptr)
        return;
    stage = Stage::DragToBase;
    stageSubscription = Engine::Subscription(collector->OnZombieAdded,
                                             [this]
                                             {
                                                 stageSubscription.Release();
                                                 stage = Stage::None;
                                                 StopStage();
                                                 After(stagesInterval, &TutorialManager::StartWaitForJuice);
                                             });
    Engine::GameObject* pad = collectorCheckPoint.Get();
    ShowStage(pad != nullptr ? pad : &collector->GetGameObject(), dragText);
}

void TutorialManager::StartWaitForJuice()
{
    ExtractorsController* machines = levelMachines.Get();
    Extractor* first = machines != nullptr ? machines->GetExtractor(0) : nullptr;
    if (first == nullptr)
        return;
    stage = Stage::WaitForJuice;
    stageSubscription = Engine::Subscription(first->OnProduced,
                                             [this](Extractor&)
                                             {
                                                 stageSubscription.Release();
                                                 stage = Stage::None;
                                                 StartPickUp();
                                             });
    ShowStage(waitText);
}

void TutorialManager::StartPickUp()
{
    PlayerController* player = levelPlayer.Get();
    if (player == nullptr)
        return;
    stage = Stage::PickUp;
    stageSubscription = Engine::Subscription(player->ProductStack().OnItemAdded,
                                             [this]
                                             {
                                                 stageSubscription.Release();
                                                 stage = Stage::None;
                                                 StopStage();
                                                 // A quick player can reach the counter before the sell stage
                                                 // starts: that sale counts.
                                                 deliveredEarly = false;
                                                 if (::SellController* counter = levelCounter.Get())
                                                     stageSubscription = Engine::Subscription(counter->OnDelivered,
                                                                                              [this]
                                                                                              {
                                                                                                  stageSubscription.Release();
                                                                                                  deliveredEarly = true;
                                                                                              });
                                                 After(stagesInterval, &TutorialManager::StartSell);
                                             });
    ShowStage(extractorInteractionCheckPoint.Get(), pickUpText);
}

void TutorialManager::StartSell()
{
    ::SellController* counter = levelCounter.Get();
    if (counter == nullptr)
        return;
    stageSubscription.Release();
    if (deliveredEarly)
    {
        CompleteSell();
        return;
    }
    stage = Stage::Sell;
    stageSubscription = Engine::Subscription(counter->OnDelivered, [this] { CompleteSell(); });
    Engine::GameObject* zone = sellCheckPoint.Get();
    ShowStage(zone != nullptr ? zone : &counter->GetGameObject(), sellText);
}

void TutorialManager::CompleteSell()
{
    stageSubscription.Release();
    stage = Stage::None;
    StopStage();
    if (SaveLoadData* save = SLS::Data())
        save->Game.IsBasicTutorialComplete.SetValue(true);
    After(grassStagesDelay, &TutorialManager::StartGrass);
}

// Grass hint

void TutorialManager::StartGrass()
{
    Engine::GameObject* marker = arrow.Get();
    PlayerController* player = levelPlayer.Get();
    Engine::Event<bool>* grass = player != nullptr ? player->GrassEvent() : nullptr;
    if (marker == nullptr || grass == nullptr)
        return;
    marker->SetActive(true);
    Engine::Tweens::Scale(marker->GetTransform(), glm::vec3(1.0f), scaleDuration)->SetEase(Engine::Ease::InOutCubic);
    glm::vec3 rest = marker->GetTransform().LocalPosition();
    Engine::Tweens::LocalMove(marker->GetTransform(), rest + glm::vec3(0.0f, amplitude, 0.0f), interval)
        ->SetEase(Engine::Ease::InOutCubic)
        .SetLoops(-1, Engine::LoopType::Yoyo);
    grassSubscription = Engine::Subscription(*grass, [this](bool entered) { OnGrass(entered); });
}

void TutorialManager::OnGrass(bool entered)
{
    if (!entered)
        return;
    grassSubscription.Release();
    if (SaveLoadData* save = SLS::Data())
        save->Game.IsGrassTutorialComplete.SetValue(true);
    Engine::GameObject* marker = arrow.Get();
    if (marker == nullptr)
        return;
    Engine::Ref<Engine::GameObject> gone(marker);
    Engine::Tweens::Scale(marker->GetTransform(), glm::vec3(0.0f), scaleDuration)
        ->SetEase(Engine::Ease::InOutCubic)
        .OnComplete(
            [gone]
            {
                if (Engine::GameObject* object = gone.Get())
                {
                    Engine::Tweens::Kill(object);
                    object->GetWorld().Destroy(object);
                }
            });
}

// Upgrade prompt

void TutorialManager::StartUpgrade()
{
    SaveLoadData* save = SLS::Data();
    if (save == nullptr || save->UpgradeData.ExtractorsData.Extractors.empty() || save->UpgradeData.ExtractorsData.Extractors[0] == nullptr)
        return;  // the first machine's record comes with its purchase
    ExtractorData& first = *save->UpgradeData.ExtractorsData.Extractors[0];
    coinsSubscription = Engine::Subscription(save->Game.Coins.OnValueChanged, [this](int coins) { OnCoinsChanged(coins); });
    capacitySubscription = Engine::Subscription(first.Capacity.OnValueChanged, [this](int) { CompleteUpgrade(); });
    incomeSubscription = Engine::Subscription(first.Income.OnValueChanged, [this](int) { CompleteUpgrade(); });
}

void TutorialManager::OnCoinsChanged(int coins)
{
    const bool affordable = (extractorCapacityUpgrade && coins >= extractorCapacityUpgrade->GetPrice()) ||
                            (extractorIncomeUpgrade && coins >= extractorIncomeUpgrade->GetPrice());
    // Coins tick in one by one: showing the prompt again while it is up would restart its fade each time.
    if (!affordable || upgradePromptShown)
        return;
    ShowStage(extractorUpgradeCheckPoint.Get(), upgradeText);
    upgradePromptShown = true;
}

void TutorialManager::CompleteUpgrade()
{
    coinsSubscription.Release();
    capacitySubscription.Release();
    incomeSubscription.Release();
    if (SaveLoadData* save = SLS::Data())
        save->Game.IsUpgradeTutorialComplete.SetValue(true);
    StopStage();
}
