#include "game/ui/GetX3RewardLoseUI.h"

#include "game/services/Taptic.h"

namespace Morvane::UI
{
    void GetX3RewardLoseUI::Show()
    {
        BaseRewardLoseUI::Show();
        if (UILevelScore* widget = score.Get())
        {
            widget->AnimateScore(scoreAnimationDelay);
            widget->SetScore(100.0f);
        }
    }

    void GetX3RewardLoseUI::Hide()
    {
        if (UILevelScore* widget = score.Get())
            widget->CreditPending();
        BaseRewardLoseUI::Hide();
    }

    void GetX3RewardLoseUI::OnRewardButtonClicked()
    {
        Taptic::Selection();
        RequestRewardedAd();
    }

    void GetX3RewardLoseUI::OnRewardedAdShown()
    {
        // A second grant in the same showing pays nothing more.
        if (Rewarded())
            return;
        BaseRewardLoseUI::OnRewardedAdShown();
        if (UILevelScore* widget = score.Get())
        {
            widget->AnimateScore(scoreAnimationDelay);
            widget->SetScore(200.0f);
        }
    }

    void GetX3RewardLoseUI::OnNoThanksButtonClicked()
    {
        if (closing)
            return;
        BaseRewardLoseUI::OnNoThanksButtonClicked();
        Taptic::Selection();
    }

    void GetX3RewardLoseUI::SetCoinsFlight(ICoinsFlight* flight, Engine::Component* owner)
    {
        if (UILevelScore* widget = score.Get())
            widget->SetCoinsFlight(flight, owner);
    }
}
