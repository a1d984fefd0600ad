#include "game/ui/BaseRewardWinUI.h"

#include "engine/core/GameObject.h"
#include "game/services/MaxSDKHelper.h"

namespace Morvane::UI
{
    void BaseRewardWinUI::Init()
    {
        WinUI::Init();
        if (Engine::Button* button = rewardButton.Get())
            rewardSubscription = Engine::Subscription(button->OnClick, [this] { OnRewardButtonClicked(); });
        if (Engine::Button* button = noThanksButton.Get())
            noThanksSubscription = Engine::Subscription(button->OnClick, [this] { NoThanksButtonClicked(); });
        if (Engine::Text* label = adUnavailableText.Get())
            label->GetGameObject().SetActive(false);
    }

    void BaseRewardWinUI::Show()
    {
        WinUI::Show();
        rewarded = false;
        if (Engine::Button* button = rewardButton.Get())
        {
            button->Interactable = true;
            button->GetGameObject().SetActive(true);
        }
        if (Engine::Button* button = noThanksButton.Get())
        {
            button->Interactable = true;
            button->GetGameObject().SetActive(false);
        }
        if (Engine::Button* button = continueButton.Get())
            button->GetGameObject().SetActive(false);
        if (Engine::Text* label = adUnavailableText.Get())
            label->GetGameObject().SetActive(false);
        WaitForNoThanks();
    }

    void BaseRewardWinUI::OnEnable()
    {
        WinUI::OnEnable();
        // Hiding the menu (the developer tools do) stops the wait with the screen's other
        // routines: start it again, or the screen would have no way on without an ad.
        Engine::Button* button = noThanksButton.Get();
        if (IsShown() && !rewarded && button != nullptr && !button->GetGameObject().ActiveSelf())
            WaitForNoThanks();
    }

    void BaseRewardWinUI::WaitForNoThanks()
    {
        if (noThanksButtonCoroutineItem)
            noThanksButtonCoroutineItem->Stop();
        Engine::Ref<BaseRewardWinUI> self(this);
        noThanksButtonCoroutineItem = CoroutineTemplate::WaitAndDoCoroutine(this, noThanksButtonShowDelay,
                                                                            [self]
                                                                            {
                                                                                BaseRewardWinUI* live = self.Get();
                                                                                if (live == nullptr)
                                                                                    return;
                                                                                if (Engine::Button* button = live->noThanksButton.Get())
                                                                                    button->GetGameObject().SetActive(true);
                                                                            });
    }

    void BaseRewardWinUI::Hide()
    {
        WinUI::Hide();
        if (Engine::Button* button = rewardButton.Get())
            button->Interactable = false;
        if (Engine::Button* button = noThanksButton.Get())
            button->Interactable = false;
    }

    void BaseRewardWinUI::NoThanksButtonClicked() { OnContinueButtonClicked(); }

    void BaseRewardWinUI::OnRewardedAdShown()
    {
        if (rewarded)
            return;
        rewarded = true;
        if (Engine::Button* button = continueButton.Get())
            button->GetGameObject().SetActive(true);
        if (Engine::Button* button = rewardButton.Get())
            button->GetGameObject().SetActive(false);
        if (noThanksButtonCoroutineItem)
            noThanksButtonCoroutineItem->Stop();
        if (Engine::Button* button = noThanksButton.Get())
            button->GetGameObject().SetActive(false);
        if (Engine::Text* label = adUnavailableText.Get())
            label->GetGameObject().SetActive(false);
    }

    void BaseRewardWinUI::RequestRewardedAd()
    {
        Engine::Button* button = rewardButton.Get();
        if (rewarded || !IsShown() || (button != nullptr && !button->Interactable))
            return;
        Engine::Ref<BaseRewardWinUI> self(this);
        MaxSDKHelper::ShowRewardedAd("win_reward",
                                     [self](bool watched)
                                     {
                                         BaseRewardWinUI* live = self.Get();
                                         if (live == nullptr)
                                             return;
                                         if (watched)
                                             live->OnRewardedAdShown();
                                         else if (Engine::Text* label = live->adUnavailableText.Get())
                                         {
                                             label->SetText(live->adUnavailableMessage);
                                             label->GetGameObject().SetActive(true);
                                         }
                                     });
    }
}
