#include "game/core/flow/SceneController.h"

#include "game/core/flow/IExtractorsLevel.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerController.h"
#include "game/production/Collector.h"
#include "game/production/ExtractorsController.h"
#include "game/trade/CustomerManager.h"
#include "game/trade/SellController.h"
#include "game/tutorial/TutorialManager.h"
#include "game/upgrades/shops/WeaponUpgradeController.h"
#include "game/upgrades/unlocks/GateController.h"
#include "game/workers/HunterAssistantManager.h"
#include "game/workers/SellerAssistantManager.h"
#include "game/workers/away/AwayEarnings.h"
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

void SceneController::Start()
{
    playerUnit = IPlayerUnit::Handle(player.Get());
    extractorsOwner = Engine::Ref<Engine::Component>(extractorsController.Get());
    extractorsLevel = extractorsController.Get();
    if (wired)
        return;
    wired = true;
    if (auto* tastes = tasteDataProvider.Get())
        tastes->Init();
    if (auto* character = player.Get())
    {
        character->Init(this);
        // The weapon shop sits above the player's library, so the hub starts it right after the
        // character (whose hunter has then heard the weapon panel first).
        if (auto* weaponShop = character->GetGameObject().GetComponent<WeaponUpgradeController>())
            weaponShop->Init(character);
    }
    if (auto* zombies = zombieManager.Get())
        zombies->Init(this);
    if (auto* machines = extractorsController.Get())
        machines->Init(this);
    if (auto* dropOff = collector.Get())
        dropOff->Init(this);
    if (auto* counter = sellController.Get())
        counter->Init(this);
    if (auto* customers = customerManager.Get())
        customers->Init(this);
    if (auto* sellers = sellerAssistantManager.Get())
        sellers->Init(this);
    if (auto* hunters = hunterAssistantManager.Get())
        hunters->Init(this);
    if (auto* gateway = gate.Get())
        gateway->Init(this);
    if (auto* guide = tutorialManager.Get())
        guide->Init(this);
    if (auto* camera = cameraController.Get())
        camera->Init(this);
    // The main scene's earnings-while-away measure this level's counter and greet a return.
    if (auto* away = AwayEarnings::InstanceOrNull())
        away->OnLevelWired(sellController.Get());
}
