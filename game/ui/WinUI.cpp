#include "game/ui/WinUI.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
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
        closing = false;
        AnimatedPanelsScreenUI::Show();
        if (Engine::Button* button = continueButton.Get())
            button->Interactable = true;
        PlayEffects();
    }

    void WinUI::PlayEffects()
    {
        Engine::Camera* camera = effectsDistance > 0.0f ? Engine::Camera::Main(GetWorld()) : nullptr;
        for (const auto& effect : effects)
            if (Engine::ParticleSystem* particles = effect.Get())
            {
                if (camera != nullptr)
                {
                    Engine::Transform& view = camera->GetTransform();
                    particles->GetTransform().SetPosition(view.Position() + view.Forward() * effectsDistance);
                }
                particles->Play();
            }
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
        if (closing)
            return;
        closing = true;
        Hide();
        if (GameC* game = GameC::Instance())
            game->NextLevel();
        Taptic::Selection();
    }
}
