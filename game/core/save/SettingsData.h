/*
 * Two saved on/off switches, both on until changed or loaded otherwise.
 */
#pragma once

#include "game/core/save/StoredValue.h"

// Player settings.
struct SettingsData
{
    StoredValue<bool> SoundEnabled{true};
    StoredValue<bool> VibrationEnabled{true};
};
