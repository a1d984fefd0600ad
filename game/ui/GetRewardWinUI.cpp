#include "game/ui/GetRewardWinUI.h"

namespace Morvane::UI
{
    void GetRewardWinUI::Show()
    {
        WinUI::Show();
        if (UILevelScore* widget = score.Get())
        {
            // The routine reads the score after its delay, so setting it now is what it pays.
            widget->AnimateScore(scoreAnimationDelay);
            widget->SetScore(100.0f);
        }
    }

    void GetRewardWinUI::Hide()
    {
        // Leaving before the count-up has finished still pays what the screen promised.
        if (UILevelScore* widget = score.Get())
            widget->CreditPending();
        WinUI::Hide();
    }

    void GetRewardWinUI::SetCoinsFlight(ICoinsFlight* flight, Engine::Component* owner)
    {
        if (UILevelScore* widget = score.Get())
            widget->SetCoinsFlight(flight, owner);
    }
}
