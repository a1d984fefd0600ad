#pragma once

#include "game/ui/BaseRewardLoseUI.h"
#include "game/ui/UILevelScore.h"

namespace Morvane::UI
{
    // A reward screen paying a score of 100, and 200 more when the player watches the ad: three
    // times the base reward.
    class GetX3RewardLoseUI : public BaseRewardLoseUI
    {
    public:
        void Show() override;
        void Hide() override;
        void OnRewardButtonClicked() override;
        void OnRewardedAdShown() override;
        void OnNoThanksButtonClicked() override;
        void SetCoinsFlight(ICoinsFlight* flight, Engine::Component* owner) override;

        static void Reflect(Engine::TypeBuilder<GetX3RewardLoseUI>& type)
        {
            ReflectRewardLose(type);
            type.Field("score", &GetX3RewardLoseUI::score).Field("scoreAnimationDelay", &GetX3RewardLoseUI::scoreAnimationDelay);
        }

    protected:
        Engine::Ref<UILevelScore> score;
        float scoreAnimationDelay = 1.0f;
    };
}
