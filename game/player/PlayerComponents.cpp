#include "game/player/PlayerComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/player/CameraController.h"
#include "game/player/HealthUI.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealthController.h"
#include "game/player/PlayerMovementController.h"
#include "game/player/PlayerUI.h"
#include "game/player/RespawnNoticeUI.h"
#include "game/player/StealthController.h"

void PlayerComponents::Register(Engine::ComponentRegistry& registry)
{
    registry.Register<HealthUI>("HealthUI");
    registry.Register<RespawnNoticeUI>("RespawnNoticeUI");
    registry.Register<PlayerHealthController>("PlayerHealthController");
    registry.Register<StealthController>("StealthController");
    registry.Register<PlayerAnimationController>("PlayerAnimationController");
    registry.Register<PlayerMovementController>("PlayerMovementController");
    registry.Register<PlayerUI>("PlayerUI");
    registry.Register<PlayerController>("PlayerController");
    registry.Register<CameraController>("CameraController");
}
