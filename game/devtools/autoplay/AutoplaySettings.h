#pragma once

#include "game/devtools/autoplay/NavSteering.h"

// The built-in player's designer values (assets/data/autoplay/AutoPlayer.json).
struct AutoplaySettings
{
    // Buy an upgrade only with at least this many times its price in hand.
    float RichFactor = 3.0f;
    // ... and keep at least this share of what is left of the next extractor's price.
    float ExtractorReserve = 0.5f;
    // Leave the hunt zone to heal at or below this share of the hit points.
    float RetreatHealth = 0.34f;
    // Walk to a zombie until it is this share of the weapon's range away.
    float HuntApproach = 0.6f;
    float PanelSettleSeconds = 0.7f;
    float TapSeconds = 0.1f;
    float ShopCooldownSeconds = 10.0f;
    float TaskTimeoutSeconds = 30.0f;
    // A pad task ends when nothing has changed on it for this long.
    float IdleSeconds = 2.5f;
    NavSteering::Settings Steering;
};
