#include "game/player/PlayerUI.h"

#include "game/player/HealthUI.h"

HealthUI* PlayerUI::HealthUI() const
{
    return healthUI.Get();
}
