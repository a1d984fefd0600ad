/*
 * Hands out the panel's two bars, or null where unset.
 */
#include "game/player/PlayerUI.h"

#include "game/hunting/HunterUI.h"
#include "game/player/HealthUI.h"

HealthUI* PlayerUI::HealthUI() const { return healthUI.Get(); }

HunterUI* PlayerUI::HunterUI() const { return hunterUI.Get(); }
