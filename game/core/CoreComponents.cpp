#include "game/core/CoreComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/AutoDestroy.h"
#include "game/core/DelayedTrigger.h"
#include "game/core/InputSystem.h"
#include "game/core/SwipeSystem.h"
#include "game/core/PoolGenerator.h"
#include "game/core/PoolManager.h"
#include "game/core/PoolObject.h"
#include "game/core/ProgressUI.h"
#include "game/core/Trigger.h"
#include "game/core/UnitAnimationController.h"
#include "game/core/UnitMovement.h"
#include "game/core/UnitUI.h"
#include "game/core/GameC.h"
#include "game/core/LevelsController.h"
#include "game/core/MenuUI.h"
#include "game/core/SaveLoadSystem.h"
#include "game/core/SceneLevelsProvider.h"

void CoreComponents::Register(Engine::ComponentRegistry& registry)
{
    registry.Register<GameC>("GameC");
    registry.Register<LevelsController>("LevelsController");
    registry.Register<SceneLevelsProvider>("SceneLevelsProvider");
    registry.Register<MenuUI>("MenuUI");
    registry.Register<SaveLoadSystem>("SaveLoadSystem");
    registry.Register<AutoDestroy>("AutoDestroy");
    registry.Register<PoolManager>("PoolManager");
    registry.Register<PoolGenerator>("PoolGenerator");
    registry.Register<PoolObject>("PoolObject");
    registry.Register<Trigger>("Trigger");
    registry.Register<InputSystem>("InputSystem");
    registry.Register<SwipeSystem>("SwipeSystem");
    registry.Register<DelayedTrigger>("DelayedTrigger");
    registry.Register<ProgressUI>("ProgressUI");
    registry.Register<UnitMovement>("UnitMovement");
    registry.Register<UnitAnimationController>("UnitAnimationController");
    registry.Register<UnitUI>("UnitUI");
}
