/*
 * Forwards to the registered SaveLoadSystem; without one, Data returns null and Save does nothing.
 */
#include "game/core/save/SLS.h"

#include "game/core/save/SaveLoadSystem.h"

SaveLoadData* SLS::Data()
{
    SaveLoadSystem* system = SaveLoadSystem::Instance();
    return system != nullptr ? system->Data() : nullptr;
}

void SLS::Save()
{
    if (SaveLoadSystem* system = SaveLoadSystem::Instance())
        system->SaveData();
}
