#pragma once

#include "game/hud/PopUpUI.h"

// The plain pop-up of upgrade panels opened by upgrade pads.
class UpgradeUI : public PopUpUI
{
public:
    static void Reflect(Engine::TypeBuilder<UpgradeUI>& type) { ReflectPopUp(type); }
};
