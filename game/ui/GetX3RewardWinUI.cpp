#include "game/ui/GetX3RewardWinUI.h"

#include "game/services/Taptic.h"

namespace Morvane::UI
{
    void GetX3RewardWinUI::Show()
    {
        BaseRewardWinUI::Show();
        if (UILevelScore* widget = score.Get())
        {
            widget->AnimateScore(scoreAnimationDelay);
            widget->SetScore(100.0f);
        }
    }

    void GetX3RewardWinUI::Hide()
    {
        if (UILevelScore* widget = score.Get())
            widget->CreditPending();
        BaseRewardWinUI::Hide();
    }

    void GetX3RewardWinUI::OnRewardButtonClicked()
    {
        Taptic::Selection();
        RequestRewardedAd();
    }

    void GetX3RewardWinUI::OnRewardedAdShown()
    {
        // A second grant in the same showing pays nothing more.
        if (Rewarded())
            return;
        BaseRewardWinUI::OnRewardedAdShown();
        if (UILevelScore* widget = score.Get())
        {
            widget->AnimateScore(scoreAnimationDelay);
            widget->SetScore(200.0f);
        }
    }

    void GetX3RewardWinUI::NoThanksButtonClicked()
    {
        if (closing)
            return;
        BaseRewardWinUI::NoThanksButtonClicked();
        Taptic::Selection();
    }

    void GetX3RewardWinUI::SetCoinsFlight(ICoinsFlight* flight, Engine::Component* owner)
    {
        if (UILevelScore* widget = score.Get())
            widget->SetCoinsFlight(flight, owner);
    }
}
