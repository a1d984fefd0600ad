#include "game/level/LevelSounds.h"

#include "engine/core/World.h"
#include "game/core/save/SaveLoadData.h"
#include "game/core/save/SaveLoadSystem.h"
#include "game/hunting/HunterController.h"
#include "game/level/SceneController.h"
#include "game/player/PlayerController.h"
#include "game/production/ExtractorsController.h"
#include "game/visuals/SoundPlayer.h"
#include "game/zombies/Zombie.h"

void LevelSounds::Start()
{
    startFrame = GetWorld().GetTime().FrameCount();
    SceneController* level = SceneController::InstanceOrNull();
    if (level != nullptr && level->Player() != nullptr)
    {
        if (HunterController* hunter = level->Player()->HunterController())
        {
            shot = Engine::Subscription(hunter->OnShot, [](glm::vec3) { SoundPlayer::PlayCue("shot"); });
            caught = Engine::Subscription(hunter->OnKill, [](Zombie&) { SoundPlayer::PlayCue("catch"); });
        }
    }
    if (level != nullptr && level->ExtractorsController() != nullptr)
    {
        // The machines already bought come into play at load: only later ones are news.
        levelUp = Engine::Subscription(level->ExtractorsController()->OnLevelUp,
                                       [this](int)
                                       {
                                           if (GetWorld().GetTime().FrameCount() != startFrame)
                                               SoundPlayer::PlayCue("unlock");
                                       });
    }
    SaveLoadSystem* saves = SaveLoadSystem::InstanceOrNull();
    if (saves != nullptr && saves->Data() != nullptr)
    {
        StoredValue<int>& stored = saves->Data()->Game.Coins;
        lastCoins = stored.Value();
        coins = Engine::Subscription(stored.OnValueChanged,
                                     [this](int now)
                                     {
                                         SoundPlayer::PlayCue(now > lastCoins ? "coin" : "purchase");
                                         lastCoins = now;
                                     });
    }
}
