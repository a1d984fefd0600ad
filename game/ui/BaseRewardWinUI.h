#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/foundation/CoroutineTemplate.h"
#include "game/ui/WinUI.h"

namespace Morvane::UI
{
    // A win screen that offers a reward for watching an ad; the way on (the continueButton) appears
    // once the reward is earned, or the no-thanks button after a delay of game time.
    class BaseRewardWinUI : public WinUI
    {
    public:
        void Init() override;
        void Show() override;
        void Hide() override;
        void OnEnable() override;
        virtual void NoThanksButtonClicked();
        // The player has earned the reward; once per showing.
        virtual void OnRewardedAdShown();
        virtual void OnRewardButtonClicked() = 0;

        Engine::Button* RewardButton() const { return rewardButton.Get(); }
        Engine::Button* NoThanksButton() const { return noThanksButton.Get(); }
        bool Rewarded() const { return rewarded; }

        template <class T>
        static void ReflectRewardWin(Engine::TypeBuilder<T>& type)
        {
            ReflectWin(type);
            type.Field("rewardButton", &BaseRewardWinUI::rewardButton)
                .Field("noThanksButton", &BaseRewardWinUI::noThanksButton)
                .Field("noThanksButtonShowDelay", &BaseRewardWinUI::noThanksButtonShowDelay)
                .Field("adUnavailableText", &BaseRewardWinUI::adUnavailableText)
                .Field("adUnavailableMessage", &BaseRewardWinUI::adUnavailableMessage);
        }

    protected:
        // Shows a rewarded ad; a watched one grants the reward, a missing one says so and leaves
        // the screen as it was (the no-thanks button still comes).
        void RequestRewardedAd();
        void WaitForNoThanks();

        Engine::Ref<Engine::Button> rewardButton;
        Engine::Ref<Engine::Button> noThanksButton;
        float noThanksButtonShowDelay = 4.0f;
        CoroutineTemplate::Item noThanksButtonCoroutineItem;
        Engine::Ref<Engine::Text> adUnavailableText;
        std::string adUnavailableMessage = "暂时没有广告，请稍后再试";

    private:
        Engine::Subscription rewardSubscription;
        Engine::Subscription noThanksSubscription;
        bool rewarded = false;
    };
}
