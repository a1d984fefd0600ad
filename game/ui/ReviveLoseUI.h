#pragma once

#include "game/ui/BaseRewardLoseUI.h"
#include "game/ui/ReviveTimerUI.h"

namespace Morvane::UI
{
    // A lose screen offering to carry on where the player fell, for watching an ad, while a
    // countdown runs.
    class ReviveLoseUI : public BaseRewardLoseUI
    {
    public:
        void Show() override;
        void OnRestartButtonClicked() override;
        void OnNoThanksButtonClicked() override;
        void OnRewardedAdShown() override;
        void OnRewardButtonClicked() override;

        ReviveTimerUI* Timer() const { return reviveTimerUI.Get(); }

        static void Reflect(Engine::TypeBuilder<ReviveLoseUI>& type)
        {
            ReflectRewardLose(type);
            type.Field("reviveTimerUI", &ReviveLoseUI::reviveTimerUI);
        }

    protected:
        Engine::Ref<ReviveTimerUI> reviveTimerUI;
    };
}
