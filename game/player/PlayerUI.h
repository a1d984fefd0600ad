#pragma once

#include "game/core/units/UnitUI.h"
#include "game/hunting/HunterUI.h"
#include "game/player/HealthUI.h"

class HealthUI;
class HunterUI;

// The character's floating panel: its health bar and its hunter's aim bar.
class PlayerUI : public UnitUI
{
public:
    ::HealthUI* HealthUI() const;
    ::HunterUI* HunterUI() const;

    static void Reflect(Engine::TypeBuilder<PlayerUI>& type)
    {
        ReflectUnitUI(type);
        type.Field("healthUI", &PlayerUI::healthUI).Field("hunterUI", &PlayerUI::hunterUI);
    }

private:
    Engine::Ref<::HealthUI> healthUI;
    Engine::Ref<::HunterUI> hunterUI;
};
