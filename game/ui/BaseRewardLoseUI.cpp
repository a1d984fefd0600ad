#include "game/ui/BaseRewardLoseUI.h"

#include "engine/core/GameObject.h"
#include "game/services/MaxSDKHelper.h"

namespace Morvane::UI
{
    void BaseRewardLoseUI::Init()
    {
        LoseUI::Init();
        if (Engine::Button* button = rewardButton.Get())
            rewardSubscription = Engine::Subscription(button->OnClick, [this] { OnRewardButtonClicked(); });
        if (Engine::Button* button = noThanksButton.Get())
            noThanksSubscription = Engine::Subscription(button->OnClick, [this] { OnNoThanksButtonClicked(); });
        if (Engine::Text* label = adUnavailableText.Get())
            label->GetGameObject().SetActive(false);
    }

    void BaseRewardLoseUI::Show()
    {
        LoseUI::Show();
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
        if (Engine::Button* button = restartButton.Get())
            button->GetGameObject().SetActive(false);
        if (Engine::Text* label = adUnavailableText.Get())
            label->GetGameObject().SetActive(false);
        if (noThanksButtonCoroutineItem)
            noThanksButtonCoroutineItem->Stop();
        Engine::Ref<BaseRewardLoseUI> self(this);
        noThanksButtonCoroutineItem = CoroutineTemplate::WaitAndDoCoroutine(this, noThanksButtonShowDelay,
                                                                            [self]
                                                                            {
                                                                                BaseRewardLoseUI* live = self.Get();
                                                                                if (live == nullptr)
                                                                                    return;
                                                                                if (Engine::Button* button = live->noThanksButton.Get())
                                                                                    button->GetGameObject().SetActive(true);
                                                                            });
    }

    void BaseRewardLoseUI::Hide()
    {
        LoseUI::Hide();
        if (Engine::Button* button = rewardButton.Get())
            button->Interactable = false;
        if (Engine::Button* button = noThanksButton.Get())
            button->Interactable = false;
    }

    void BaseRewardLoseUI::OnNoThanksButtonClicked() { OnRestartButtonClicked(); }

    void BaseRewardLoseUI::OnRewardedAdShown()
    {
        if (rewarded)
            return;
        rewarded = true;
        if (Engine::Button* button = restartButton.Get())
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

    void BaseRewardLoseUI::RequestRewardedAd()
    {
        Engine::Button* button = rewardButton.Get();
        if (rewarded || !IsShown() || (button != nullptr && !button->Interactable))
            return;
        Engine::Ref<BaseRewardLoseUI> self(this);
        MaxSDKHelper::ShowRewardedAd("lose_reward",
                                     [self](bool watched)
                                     {
                                         BaseRewardLoseUI* live = self.Get();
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
