#pragma once

#include "game/core/units/UnitUI.h"

class HealthUI;

// The character's floating panel: it holds the health bar (and the hunter's bar once hunting arrives).
class PlayerUI : public UnitUI
{
public:
    ::HealthUI* HealthUI() const;

    static void Reflect(Engine::TypeBuilder<PlayerUI>& type)
    {
        ReflectUnitUI(type);
        type.Field("healthUI", &PlayerUI::healthUI);
    }

private:
    Engine::Ref<::HealthUI> healthUI;
};
