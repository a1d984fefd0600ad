#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "game/core/types/Weapon.h"
#include "game/hud/PopUpUI.h"

#include <glm/glm.hpp>

// The weapon shop's panel: it slides in from off screen (no fade, no growth) and offers the two
// weapons to choose from.
class WeaponUpgradeUI : public PopUpUI
{
public:
    Engine::Event<Weapon> OnWeaponChosen;

    void Init() override;
    void Show() override;
    void Hide() override;

    // The HUD keeps its weapon panel as a plain pop-up (the HUD sits below this library).
    static WeaponUpgradeUI* OfHud();

    static void Reflect(Engine::TypeBuilder<WeaponUpgradeUI>& type)
    {
        ReflectPopUp(type);
        type.Field("initialPos", &WeaponUpgradeUI::initialPos)
            .Field("harpoonButton", &WeaponUpgradeUI::harpoonButton)
            .Field("netButton", &WeaponUpgradeUI::netButton);
    }

private:
    // Canvas units: the content's anchored position while hidden.
    glm::vec2 initialPos{0.0f, -2000.0f};
    Engine::Ref<Engine::Button> harpoonButton;
    Engine::Ref<Engine::Button> netButton;
    Engine::Subscription harpoonSubscription;
    Engine::Subscription netSubscription;
};
