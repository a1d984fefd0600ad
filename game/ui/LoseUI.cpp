#include "game/ui/LoseUI.h"

#include "game/core/flow/GameC.h"
#include "game/services/Taptic.h"

namespace Morvane::UI
{
    void LoseUI::Init()
    {
        BaseCanvasGroupUI::Init();
        if (Engine::Button* button = restartButton.Get())
            restartSubscription = Engine::Subscription(button->OnClick, [this] { OnRestartButtonClicked(); });
    }

    void LoseUI::Show()
    {
        closing = false;
        AnimatedPanelsScreenUI::Show();
        if (Engine::Button* button = restartButton.Get())
            button->Interactable = true;
    }

    void LoseUI::Hide()
    {
        AnimatedPanelsScreenUI::Hide();
        if (Engine::Button* button = restartButton.Get())
            button->Interactable = false;
    }

    void LoseUI::OnRestartButtonClicked() { RestartLevel(); }

    void LoseUI::RestartLevel()
    {
        if (closing)
            return;
        closing = true;
        Hide();
        if (GameC* game = GameC::Instance())
            game->RestartLevel();
        Taptic::Selection();
    }
}
