#pragma once

#include "engine/ui/Button.h"
#include "game/ui/BaseEndScreenUI.h"

namespace Morvane::UI
{
    // The level-lost screen: a restart button that plays the level again from its saved state.
    class LoseUI : public BaseEndScreenUI
    {
    public:
        void Init() override;
        void Show() override;
        void Hide() override;
        virtual void OnRestartButtonClicked();

        Engine::Button* RestartButton() const { return restartButton.Get(); }

        template <class T>
        static void ReflectLose(Engine::TypeBuilder<T>& type)
        {
            ReflectEndScreen(type);
            type.Field("restartButton", &LoseUI::restartButton);
        }
        static void Reflect(Engine::TypeBuilder<LoseUI>& type) { ReflectLose(type); }

    protected:
        // Hide, restart the level, selection tick: the restart button's own work.
        void RestartLevel();

        Engine::Ref<Engine::Button> restartButton;

        // Set once the player has chosen the way on, until the next Show: a second tap during the
        // fade out (on any of the screen's buttons) must not load twice.
        bool closing = false;

    private:
        Engine::Subscription restartSubscription;
    };
}
