#pragma once

#include "game/core/save/StoredValue.h"

// Player settings.
struct SettingsData
{
    StoredValue<bool> SoundEnabled{true};
    StoredValue<bool> VibrationEnabled{true};

    template <class Type>
    static void Reflect(Type& type)
    {
        type.Field("SoundEnabled", &SettingsData::SoundEnabled).Field("VibrationEnabled", &SettingsData::VibrationEnabled);
    }
};
