#pragma once

#include "game/ui/RewardOffer.h"
#include "game/ui/WinUI.h"

namespace Morvane::UI
{
    // A win screen that offers a reward for watching an ad; the way on (the continueButton) appears
    // once the reward is earned, or the no-thanks button after a delay of game time.
    class BaseRewardWinUI : public RewardOffer<WinUI>
    {
    public:
        virtual void NoThanksButtonClicked();

        template <class T>
        static void ReflectRewardWin(Engine::TypeBuilder<T>& type)
        {
            ReflectWin(type);
            ReflectRewardOffer(type);
        }

    protected:
        Engine::Button* WayOnButton() const override { return continueButton.Get(); }
        void DeclineReward() override { NoThanksButtonClicked(); }
        const char* AdPlacement() const override { return "win_reward"; }
    };
}
