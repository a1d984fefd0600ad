#include "game/core/CoreComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/flow/GameC.h"
#include "game/core/flow/LevelsController.h"
#include "game/core/flow/SceneLevelsProvider.h"
#include "game/core/foundation/AutoDestroy.h"
#include "game/core/input/InputSystem.h"
#include "game/core/input/SwipeSystem.h"
#include "game/core/pools/PoolGenerator.h"
#include "game/core/pools/PoolManager.h"
#include "game/core/pools/PoolObject.h"
#include "game/core/save/SaveLoadSystem.h"
#include "game/core/triggers/DelayedTrigger.h"
#include "game/core/triggers/ProgressUI.h"
#include "game/core/triggers/Trigger.h"
#include "game/core/units/UnitAnimationController.h"
#include "game/core/units/UnitMovement.h"
#include "game/core/units/UnitUI.h"

void CoreComponents::Register(Engine::ComponentRegistry& registry)
{
    registry.Register<GameC>("GameC");
    registry.Register<LevelsController>("LevelsController");
    registry.Register<SceneLevelsProvider>("SceneLevelsProvider");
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
