#pragma once

#include "game/ui/BaseRewardWinUI.h"
#include "game/ui/UILevelScore.h"

namespace Morvane::UI
{
    // A reward screen paying a score of 100, and 200 more when the player watches the ad: three
    // times the base reward.
    class GetX3RewardWinUI : public BaseRewardWinUI
    {
    public:
        void Show() override;
        void Hide() override;
        void OnRewardButtonClicked() override;
        void OnRewardedAdShown() override;
        void NoThanksButtonClicked() override;
        void SetCoinsFlight(ICoinsFlight* flight, Engine::Component* owner) override;

        static void Reflect(Engine::TypeBuilder<GetX3RewardWinUI>& type)
        {
            ReflectRewardWin(type);
            type.Field("score", &GetX3RewardWinUI::score).Field("scoreAnimationDelay", &GetX3RewardWinUI::scoreAnimationDelay);
        }

    protected:
        Engine::Ref<UILevelScore> score;
        float scoreAnimationDelay = 1.0f;
    };
}
