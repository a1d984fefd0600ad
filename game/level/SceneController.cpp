#include "game/level/SceneController.h"

#include "engine/core/World.h"
#include "game/away/AwayEarnings.h"
#include "game/core/flow/IExtractorsLevel.h"
#include "game/core/flow/LevelContext.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerController.h"
#include "game/production/Collector.h"
#include "game/production/ExtractorsController.h"
#include "game/shops/WeaponUpgradeController.h"
#include "game/trade/CustomerManager.h"
#include "game/trade/SellController.h"
#include "game/tutorial/TutorialManager.h"
#include "game/unlocks/GateController.h"
#include "game/workers/HunterAssistantManager.h"
#include "game/workers/SellerAssistantManager.h"
#include "game/zombies/TasteDataProvider.h"
#include "game/zombies/ZombieManager.h"

void SceneController::Reflect(Engine::TypeBuilder<SceneController>& type)
{
    type.Field("player", &SceneController::player)
        .Field("zombieManager", &SceneController::zombieManager)
        .Field("tasteDataProvider", &SceneController::tasteDataProvider)
        .Field("extractorsController", &SceneController::extractorsController)
        .Field("collector", &SceneController::collector)
        .Field("sellController", &SceneController::sellController)
        .Field("customerManager", &SceneController::customerManager)
        .Field("sellerAssistantManager", &SceneController::sellerAssistantManager)
        .Field("hunterAssistantManager", &SceneController::hunterAssistantManager)
        .Field("gate", &SceneController::gate)
        .Field("tutorialManager", &SceneController::tutorialManager)
        .Field("cameraController", &SceneController::cameraController);
}

namespace
{
    LevelContext& ContextOf(Engine::World& world)
    {
        if (LevelContext* context = LevelContext::Of(world))
            return *context;
        world.AddService(std::make_shared<LevelContext>());
        return *LevelContext::Of(world);
    }
}

void SceneController::Awake()
{
    SceneSingleton<SceneController>::Awake();
    // Only the registered hub speaks for the level, as it is the one the systems used to look up.
    if (InstanceOrNull() != this)
        return;
    LevelContext& context = ContextOf(GetWorld());
    context.SetHub(this);
    context.SetTastes(tasteDataProvider.Get(), tasteDataProvider.Get());
}

void SceneController::Start()
{
    playerUnit = IPlayerUnit::Handle(player.Get());
    extractorsOwner = Engine::Ref<Engine::Component>(extractorsController.Get());
    extractorsLevel = extractorsController.Get();
    if (InstanceOrNull() == this)
    {
        LevelContext& context = ContextOf(GetWorld());
        context.SetHub(this);
        context.SetTastes(tasteDataProvider.Get(), tasteDataProvider.Get());
        context.SetPlayerUnit(player.Get());
        context.SetExtractorsLevel(extractorsController.Get(), extractorsController.Get());
    }
    if (wired)
        return;
    wired = true;
    if (auto* tastes = tasteDataProvider.Get())
        tastes->Init();
    if (auto* character = player.Get())
    {
        character->Init(zombieManager.Get());
        // The weapon shop sits above the player's library, so the hub starts it right after the
        // character (whose hunter has then heard the weapon panel first).
        if (auto* weaponShop = character->GetGameObject().GetComponent<WeaponUpgradeController>())
            weaponShop->Init(character, cameraController.Get());
    }
    if (auto* zombies = zombieManager.Get())
        zombies->Init(PlayerUnit(), tasteDataProvider.Get());
    if (auto* machines = extractorsController.Get())
        machines->Init(player.Get());
    if (auto* dropOff = collector.Get())
        dropOff->Init(player.Get(), extractorsController.Get());
    if (auto* counter = sellController.Get())
        counter->Init(player.Get(), ExtractorsLevel());
    if (auto* customers = customerManager.Get())
        customers->Init(sellController.Get(), ExtractorsLevel());
    if (auto* sellers = sellerAssistantManager.Get())
        sellers->Init(sellController.Get(), extractorsController.Get());
    if (auto* hunters = hunterAssistantManager.Get())
        hunters->Init(zombieManager.Get(), collector.Get());
    if (auto* gateway = gate.Get())
        gateway->Init(player.Get());
    if (auto* guide = tutorialManager.Get())
        guide->Init({player.Get(), zombieManager.Get(), extractorsController.Get(), collector.Get(), sellController.Get()});
    if (auto* camera = cameraController.Get())
        camera->InitForLevel(player.Get());
    // The main scene's earnings-while-away measure this level's counter and greet a return.
    if (auto* away = AwayEarnings::InstanceOrNull())
        away->OnLevelWired(sellController.Get());
}
