#include "game/level/LevelShockWaves.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/hunting/HunterController.h"
#include "game/level/SceneController.h"
#include "game/player/PlayerController.h"
#include "game/production/Extractor.h"
#include "game/production/ExtractorsController.h"
#include "game/zombies/Zombie.h"

void LevelShockWaves::Start()
{
    startFrame = GetWorld().GetTime().FrameCount();
    SceneController* level = SceneController::InstanceOrNull();
    if (level == nullptr || !source)
        return;
    if (level->Player() != nullptr && level->Player()->HunterController() != nullptr)
    {
        caught = Engine::Subscription(level->Player()->HunterController()->OnKill,
                                      [this](Zombie& zombie)
                                      {
                                          if (source && catchPreset)
                                              source->InvokeShock(catchPreset, zombie.GetTransform().Position());
                                      });
    }
    if (ExtractorsController* machines = level->ExtractorsController())
    {
        Engine::Ref<ExtractorsController> controller = machines;
        levelUp = Engine::Subscription(machines->OnLevelUp,
                                       [this, controller](int newLevel)
                                       {
                                           // The machines already bought come into play at load: only a purchase shakes.
                                           if (GetWorld().GetTime().FrameCount() == startFrame || !source || !purchasePreset || !controller)
                                               return;
                                           if (Extractor* bought = controller->GetExtractor(newLevel - 1))
                                               source->InvokeShock(purchasePreset, bought->GetTransform().Position());
                                       });
    }
}
