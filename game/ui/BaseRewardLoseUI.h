#pragma once

#include "game/ui/LoseUI.h"
#include "game/ui/RewardOffer.h"

namespace Morvane::UI
{
    // A lose screen that offers a reward for watching an ad; the way on (the restartButton) appears
    // once the reward is earned, or the no-thanks button after a delay of game time.
    class BaseRewardLoseUI : public RewardOffer<LoseUI>
    {
    public:
        virtual void OnNoThanksButtonClicked();

        template <class T>
        static void ReflectRewardLose(Engine::TypeBuilder<T>& type)
        {
            ReflectLose(type);
            ReflectRewardOffer(type);
        }

    protected:
        Engine::Button* WayOnButton() const override { return restartButton.Get(); }
        void DeclineReward() override { OnNoThanksButtonClicked(); }
        const char* AdPlacement() const override { return "lose_reward"; }
    };
}
