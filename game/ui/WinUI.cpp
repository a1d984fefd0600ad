#include "game/ui/WinUI.h"

#include "game/core/flow/GameC.h"
#include "game/services/Taptic.h"

namespace Morvane::UI
{
    void WinUI::Init()
    {
        BaseCanvasGroupUI::Init();
        if (Engine::Button* button = continueButton.Get())
            continueSubscription = Engine::Subscription(button->OnClick, [this] { OnContinueButtonClicked(); });
    }

    void WinUI::Show()
    {
        AnimatedPanelsScreenUI::Show();
        if (Engine::Button* button = continueButton.Get())
            button->Interactable = true;
        PlayEffects();
    }

    void WinUI::PlayEffects()
    {
        for (const auto& effect : effects)
            if (Engine::ParticleSystem* particles = effect.Get())
                particles->Play();
    }

    void WinUI::Hide()
    {
        AnimatedPanelsScreenUI::Hide();
        // A second tap during the fade out must not load two levels.
        if (Engine::Button* button = continueButton.Get())
            button->Interactable = false;
    }

    void WinUI::OnContinueButtonClicked()
    {
        Hide();
        if (GameC* game = GameC::Instance())
            game->NextLevel();
        Taptic::Selection();
    }
}
