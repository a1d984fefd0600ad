#pragma once

#include "game/ui/UILevelScore.h"
#include "game/ui/WinUI.h"

namespace Morvane::UI
{
    // A win screen whose score of 100 counts up and is credited as coins.
    class GetRewardWinUI : public WinUI
    {
    public:
        void Show() override;
        void Hide() override;
        void SetCoinsFlight(ICoinsFlight* flight, Engine::Component* owner) override;

        static void Reflect(Engine::TypeBuilder<GetRewardWinUI>& type)
        {
            ReflectWin(type);
            type.Field("score", &GetRewardWinUI::score).Field("scoreAnimationDelay", &GetRewardWinUI::scoreAnimationDelay);
        }

    protected:
        Engine::Ref<UILevelScore> score;
        float scoreAnimationDelay = 1.0f;
    };
}
