#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/foundation/CoroutineTemplate.h"
#include "game/services/MaxSDKHelper.h"

#include <string>

namespace Morvane::UI
{
    // What the win and lose reward screens share: a reward button that asks for a rewarded ad, the
    // screen's way on (continue or restart) that appears once the reward is earned, and a no-thanks
    // button that appears after a delay of game time. Screen is the end screen it extends.
    template <class Screen>
    class RewardOffer : public Screen
    {
    public:
        void Init() override
        {
            Screen::Init();
            if (Engine::Button* button = rewardButton.Get())
                rewardSubscription = Engine::Subscription(button->OnClick, [this] { OnRewardButtonClicked(); });
            if (Engine::Button* button = noThanksButton.Get())
                noThanksSubscription = Engine::Subscription(button->OnClick, [this] { DeclineReward(); });
            SetActive(adUnavailableText.Get(), false);
        }

        void Show() override
        {
            Screen::Show();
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
            SetActive(WayOnButton(), false);
            SetActive(adUnavailableText.Get(), false);
            WaitForNoThanks();
        }

        void OnEnable() override
        {
            Screen::OnEnable();
            // Hiding the menu (the developer tools do) stops the wait with the screen's other
            // routines: start it again, or the screen would have no way on without an ad.
            Engine::Button* button = noThanksButton.Get();
            if (this->IsShown() && !rewarded && button != nullptr && !button->GetGameObject().ActiveSelf())
                WaitForNoThanks();
        }

        void Hide() override
        {
            Screen::Hide();
            if (Engine::Button* button = rewardButton.Get())
                button->Interactable = false;
            if (Engine::Button* button = noThanksButton.Get())
                button->Interactable = false;
        }

        // The player has earned the reward; once per showing.
        virtual void OnRewardedAdShown()
        {
            if (rewarded)
                return;
            rewarded = true;
            SetActive(WayOnButton(), true);
            SetActive(rewardButton.Get(), false);
            if (noThanksButtonCoroutineItem)
                noThanksButtonCoroutineItem->Stop();
            SetActive(noThanksButton.Get(), false);
            SetActive(adUnavailableText.Get(), false);
        }
        virtual void OnRewardButtonClicked() = 0;

        Engine::Button* RewardButton() const { return rewardButton.Get(); }
        Engine::Button* NoThanksButton() const { return noThanksButton.Get(); }
        bool Rewarded() const { return rewarded; }

        template <class T>
        static void ReflectRewardOffer(Engine::TypeBuilder<T>& type)
        {
            type.Field("rewardButton", &RewardOffer::rewardButton)
                .Field("noThanksButton", &RewardOffer::noThanksButton)
                .Field("noThanksButtonShowDelay", &RewardOffer::noThanksButtonShowDelay)
                .Field("adUnavailableText", &RewardOffer::adUnavailableText)
                .Field("adUnavailableMessage", &RewardOffer::adUnavailableMessage);
        }

    protected:
        // The screen's own way on, shown once the reward is earned.
        virtual Engine::Button* WayOnButton() const = 0;
        // The no-thanks button's click.
        virtual void DeclineReward() = 0;
        virtual const char* AdPlacement() const = 0;

        // Shows a rewarded ad; a watched one grants the reward, a missing one says so and leaves
        // the screen as it was (the no-thanks button still comes).
        void RequestRewardedAd()
        {
            Engine::Button* button = rewardButton.Get();
            if (rewarded || !this->IsShown() || (button != nullptr && !button->Interactable))
                return;
            Engine::Ref<RewardOffer> self(this);
            MaxSDKHelper::ShowRewardedAd(AdPlacement(),
                                         [self](bool watched)
                                         {
                                             RewardOffer* live = self.Get();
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

        Engine::Ref<Engine::Button> rewardButton;
        Engine::Ref<Engine::Button> noThanksButton;
        float noThanksButtonShowDelay = 4.0f;
        CoroutineTemplate::Item noThanksButtonCoroutineItem;
        Engine::Ref<Engine::Text> adUnavailableText;
        std::string adUnavailableMessage = "暂时没有广告，请稍后再试";

    private:
        void WaitForNoThanks()
        {
            if (noThanksButtonCoroutineItem)
                noThanksButtonCoroutineItem->Stop();
            Engine::Ref<RewardOffer> self(this);
            noThanksButtonCoroutineItem = CoroutineTemplate::WaitAndDoCoroutine(this, noThanksButtonShowDelay,
                                                                                [self]
                                                                                {
                                                                                    if (RewardOffer* live = self.Get())
                                                                                        SetActive(live->noThanksButton.Get(), true);
                                                                                });
        }

        template <class C>
        static void SetActive(C* component, bool active)
        {
            if (component != nullptr)
                component->GetGameObject().SetActive(active);
        }

        Engine::Subscription rewardSubscription;
        Engine::Subscription noThanksSubscription;
        bool rewarded = false;
    };
}
