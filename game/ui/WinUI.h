#pragma once

#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "game/ui/BaseEndScreenUI.h"

#include <vector>

namespace Morvane::UI
{
    // The level-won screen: a continue button to the next level and a burst of celebration.
    class WinUI : public BaseEndScreenUI
    {
    public:
        void Init() override;
        void Show() override;
        void Hide() override;
        void PlayEffects();
        virtual void OnContinueButtonClicked();

        Engine::Button* ContinueButton() const { return continueButton.Get(); }

        template <class T>
        static void ReflectWin(Engine::TypeBuilder<T>& type)
        {
            ReflectEndScreen(type);
            type.Field("continueButton", &WinUI::continueButton)
                .Field("effects", &WinUI::effects)
                .Field("effectsDistance", &WinUI::effectsDistance);
        }
        static void Reflect(Engine::TypeBuilder<WinUI>& type) { ReflectWin(type); }

    protected:
        Engine::Ref<Engine::Button> continueButton;
        std::vector<Engine::Ref<Engine::ParticleSystem>> effects;
        // The screen lives beside every level, so above zero its effects burst this far in front
        // of the level's camera; zero plays them where they stand.
        float effectsDistance = 0.0f;

        // Set once the player has chosen the way on, until the next Show: a second tap during the
        // fade out (on any of the screen's buttons) must not load twice.
        bool closing = false;

    private:
        Engine::Subscription continueSubscription;
    };
}
