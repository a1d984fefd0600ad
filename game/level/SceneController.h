#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "game/core/foundation/SceneSingleton.h"
#include "game/core/units/IPlayerUnit.h"

class CameraController;
class Collector;
class CustomerManager;
class ExtractorsController;
class GateController;
class HunterAssistantManager;
class IExtractorsLevel;
class PlayerController;
class SellController;
class SellerAssistantManager;
class TasteDataProvider;
class TutorialManager;
class ZombieManager;

// The per-level hub: wires the level's systems in a fixed order before the first frame, handing
// each the neighbours it uses at Init. It knows every subsystem, so it sits in its own library
// above them all; objects it does not wire find the level's narrow faces in LevelContext.
class SceneController : public SceneSingleton<SceneController>
{
public:
    void Awake() override;
    void Start() override;
    bool IsWired() const { return wired; }

    PlayerController* Player() const { return player.Get(); }
    // The player as zombies and nets see it. Inline, as ExtractorsLevel: the hunter still reads
    // them through the hub and must not link against the level library.
    IPlayerUnit* PlayerUnit() const { return playerUnit.Get(); }
    ::ZombieManager* ZombieManager() const { return zombieManager.Get(); }
    ::TasteDataProvider* TasteDataProvider() const { return tasteDataProvider.Get(); }
    ::CameraController* CameraController() const { return cameraController.Get(); }
    ::ExtractorsController* ExtractorsController() const { return extractorsController.Get(); }
    ::Collector* Collector() const { return collector.Get(); }
    ::SellController* SellController() const { return sellController.Get(); }
    ::CustomerManager* CustomerManager() const { return customerManager.Get(); }
    ::SellerAssistantManager* SellerAssistantManager() const { return sellerAssistantManager.Get(); }
    ::HunterAssistantManager* HunterAssistantManager() const { return hunterAssistantManager.Get(); }
    ::GateController* Gate() const { return gate.Get(); }
    ::TutorialManager* Tutorial() const { return tutorialManager.Get(); }
    // The bought-extractors level, or none in a level without production.
    ::IExtractorsLevel* ExtractorsLevel() const { return extractorsOwner.Get() != nullptr ? extractorsLevel : nullptr; }

    static void Reflect(Engine::TypeBuilder<SceneController>& type);

private:
    // Systems are initialised in this order; later ones may rely on earlier ones.
    Engine::Ref<PlayerController> player;
    Engine::Ref<::ZombieManager> zombieManager;
    Engine::Ref<::TasteDataProvider> tasteDataProvider;
    Engine::Ref<::ExtractorsController> extractorsController;
    Engine::Ref<::Collector> collector;
    Engine::Ref<::SellController> sellController;
    Engine::Ref<::CustomerManager> customerManager;
    Engine::Ref<::SellerAssistantManager> sellerAssistantManager;
    Engine::Ref<::HunterAssistantManager> hunterAssistantManager;
    Engine::Ref<GateController> gate;
    Engine::Ref<TutorialManager> tutorialManager;
    Engine::Ref<::CameraController> cameraController;
    bool wired = false;
    // The narrow faces of the player and the extractors, taken when the level starts.
    IPlayerUnit::Handle playerUnit;
    Engine::Ref<Engine::Component> extractorsOwner;
    ::IExtractorsLevel* extractorsLevel = nullptr;
};
