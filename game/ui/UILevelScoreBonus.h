#pragma once

#include "game/ui/UILevelScore.h"

namespace Morvane::UI
{
    // A score with a bonus multiplier and a total, each counting up after the one before.
    class UILevelScoreBonus : public UILevelScore
    {
    public:
        void SetScore(float value) override;
        void SetBonus(float value);
        void AddBonus(float value);
        void CalculateTotalScore() { total = score * bonus; }
        void ResetScore() override;
        void ResetScoreText() override;

        float Bonus() const { return bonus; }
        float Total() const { return total; }
        float TextBonus() const { return textBonus; }
        void SetTextBonus(float value);
        float TextTotal() const { return textTotal; }
        void SetTextTotal(float value);

        static void Reflect(Engine::TypeBuilder<UILevelScoreBonus>& type)
        {
            ReflectScore(type);
            type.Field("totalText", &UILevelScoreBonus::totalText)
                .Field("bonusText", &UILevelScoreBonus::bonusText)
                .Field("bonusTextFormat", &UILevelScoreBonus::bonusTextFormat)
                .Field("bonusAnimationTime", &UILevelScoreBonus::bonusAnimationTime)
                .Field("totalAnimationTime", &UILevelScoreBonus::totalAnimationTime)
                .Field("delayBetweenAnimations", &UILevelScoreBonus::delayBetweenAnimations);
        }

    protected:
        Engine::Routine AnimationCoroutine(float delay, std::shared_ptr<Award> award) override;

    private:
        Engine::Ref<Engine::Text> totalText;
        Engine::Ref<Engine::Text> bonusText;
        std::string bonusTextFormat = "F1";
        float bonusAnimationTime = 0.5f;
        float totalAnimationTime = 1.0f;
        float delayBetweenAnimations = 0.3f;
        float bonus = 0.0f;
        float total = 0.0f;
        float textBonus = 0.0f;
        float textTotal = 0.0f;
    };
}
