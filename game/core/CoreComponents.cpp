#include "game/core/CoreComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/AutoDestroy.h"
#include "game/core/GameC.h"
#include "game/core/LevelsController.h"
#include "game/core/MenuUI.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SceneController.h"
#include "game/core/SceneLevelsProvider.h"

void CoreComponents::Register(Engine::ComponentRegistry& registry)
{
    registry.Register<GameC>("GameC");
    registry.Register<LevelsController>("LevelsController");
    registry.Register<SceneLevelsProvider>("SceneLevelsProvider");
    registry.Register<SceneController>("SceneController");
    registry.Register<MenuUI>("MenuUI");
    registry.Register<SaveLoadSystem>("SaveLoadSystem");
    registry.Register<AutoDestroy>("AutoDestroy");
}
