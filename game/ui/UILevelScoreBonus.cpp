#include "game/ui/UILevelScoreBonus.h"

#include "engine/tween/Tweens.h"

namespace Morvane::UI
{
    void UILevelScoreBonus::SetScore(float value)
    {
        UILevelScore::SetScore(value);
        total = bonus * value;
    }

    void UILevelScoreBonus::SetBonus(float value)
    {
        bonus = value;
        total = score * value;
    }

    void UILevelScoreBonus::AddBonus(float value)
    {
        bonus += value;
        total = bonus * score;
    }

    void UILevelScoreBonus::ResetScore()
    {
        UILevelScore::ResetScore();
        bonus = 0.0f;
        total = 0.0f;
    }

    void UILevelScoreBonus::ResetScoreText()
    {
        UILevelScore::ResetScoreText();
        SetTextBonus(0.0f);
        SetTextTotal(0.0f);
    }

    void UILevelScoreBonus::SetTextBonus(float value)
    {
        textBonus = value;
        if (Engine::Text* label = bonusText.Get())
            label->SetText(Formatted(value, bonusTextFormat));
    }

    void UILevelScoreBonus::SetTextTotal(float value)
    {
        textTotal = value;
        // The total is a score, so it takes the score's format.
        if (Engine::Text* label = totalText.Get())
            label->SetText(Formatted(value, scoreTextFormat));
    }

    Engine::Routine UILevelScoreBonus::AnimationCoroutine(float delay, std::shared_ptr<Award> award)
    {
        // The score's own count-up and credit run beside the bonus; the bonus waits for the same
        // delay first, so the three texts count up one after another.
        StartRoutine(UILevelScore::AnimationCoroutine(delay, award));
        co_await Engine::WaitSeconds{delay + scoreAnimationTime};
        co_await Engine::WaitSeconds{delayBetweenAnimations};
        Engine::Ref<UILevelScoreBonus> self(this);
        Engine::Tweens::Value(textBonus, bonus, bonusAnimationTime,
                              [self](float value)
                              {
                                  if (UILevelScoreBonus* live = self.Get())
                                      live->SetTextBonus(value);
                              })
            ->SetTarget(this);
        co_await Engine::WaitSeconds{bonusAnimationTime + delayBetweenAnimations};
        Engine::Tweens::Value(textTotal, total, totalAnimationTime,
                              [self](float value)
                              {
                                  if (UILevelScoreBonus* live = self.Get())
                                      live->SetTextTotal(value);
                              })
            ->SetTarget(this);
    }
}
