#pragma once

#include "engine/ui/Text.h"
#include "game/hud/PopUpUI.h"

// The new-level pop-up: shows which level the base has reached with the machine just bought.
class NewWorkerUI : public PopUpUI
{
public:
    void Show() override;

    static void Reflect(Engine::TypeBuilder<NewWorkerUI>& type)
    {
        ReflectPopUp(type);
        type.Field("levelText", &NewWorkerUI::levelText);
    }

private:
    Engine::Ref<Engine::Text> levelText;
};
