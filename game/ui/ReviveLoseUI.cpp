#include "game/ui/ReviveLoseUI.h"

#include "game/services/Taptic.h"

namespace Morvane::UI
{
    void ReviveLoseUI::Show()
    {
        BaseRewardLoseUI::Show();
        if (ReviveTimerUI* timer = reviveTimerUI.Get())
            timer->StartTimer();
    }

    // Shown only after the reward: the player carries on, the level is not restarted.
    void ReviveLoseUI::OnRestartButtonClicked()
    {
        if (closing)
            return;
        closing = true;
        Hide();
        Taptic::Selection();
    }

    void ReviveLoseUI::OnNoThanksButtonClicked()
    {
        if (closing)
            return;
        RestartLevel();
        if (ReviveTimerUI* timer = reviveTimerUI.Get())
            timer->StopTimer();
        Taptic::Selection();
    }

    void ReviveLoseUI::OnRewardedAdShown()
    {
        BaseRewardLoseUI::OnRewardedAdShown();
        if (ReviveTimerUI* timer = reviveTimerUI.Get())
            timer->StopTimer();
    }

    void ReviveLoseUI::OnRewardButtonClicked()
    {
        Taptic::Selection();
        RequestRewardedAd();
    }
}
