#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "game/core/foundation/SceneSingleton.h"

class CameraController;
class IExtractorsLevel;
class PlayerController;
class TasteDataProvider;
class ZombieManager;

// The per-level hub: wires the level's systems in a fixed order before the first frame, and
// gives each of them access to its neighbours. It knows every subsystem, so it is built into the
// top-level game library rather than the core one.
class SceneController : public SceneSingleton<SceneController>
{
public:
    void Start() override;
    bool IsWired() const { return wired; }

    PlayerController* Player() const { return player.Get(); }
    ::ZombieManager* ZombieManager() const { return zombieManager.Get(); }
    ::TasteDataProvider* TasteDataProvider() const { return tasteDataProvider.Get(); }
    ::CameraController* CameraController() const { return cameraController.Get(); }
    // The bought-extractors level, or none in a level without production.
    ::IExtractorsLevel* ExtractorsLevel() const;

    static void Reflect(Engine::TypeBuilder<SceneController>& type);

private:
    // Systems are initialised in this order; later ones may rely on earlier ones.
    Engine::Ref<PlayerController> player;
    Engine::Ref<::ZombieManager> zombieManager;
    Engine::Ref<::TasteDataProvider> tasteDataProvider;
    Engine::Ref<::CameraController> cameraController;
    bool wired = false;
};
