#include "game/core/flow/SceneController.h"

#include "game/core/flow/IExtractorsLevel.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerController.h"
#include "game/zombies/TasteDataProvider.h"
#include "game/zombies/ZombieManager.h"

void SceneController::Reflect(Engine::TypeBuilder<SceneController>& type)
{
    type.Field("player", &SceneController::player)
        .Field("zombieManager", &SceneController::zombieManager)
        .Field("tasteDataProvider", &SceneController::tasteDataProvider)
        .Field("cameraController", &SceneController::cameraController);
}

IExtractorsLevel* SceneController::ExtractorsLevel() const
{
    return nullptr;
}

void SceneController::Start()
{
    if (wired)
        return;
    wired = true;
    if (auto* tastes = tasteDataProvider.Get())
        tastes->Init();
    if (auto* character = player.Get())
        character->Init(this);
    if (auto* zombies = zombieManager.Get())
        zombies->Init(this);
    if (auto* camera = cameraController.Get())
        camera->Init(this);
}
