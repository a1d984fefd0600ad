#include "game/ui/ReviveTimerUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

#include <cmath>
#include <sstream>

namespace Morvane::UI
{
    std::string ReviveTimerUI::FormatSeconds(float value)
    {
        // The shortest form that reads back the same: 10, 9, 0.5.
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out.precision(7);
        out << value;
        return out.str();
    }

    void ReviveTimerUI::StartTimer()
    {
        StopTimer();
        timerRoutine = StartRoutine(TimerRoutine());
    }

    void ReviveTimerUI::StopTimer()
    {
        if (timerRoutine.IsValid())
            StopRoutine(timerRoutine);
        timerRoutine = {};
    }

    bool ReviveTimerUI::IsRunning() const { return timerRoutine.IsValid(); }

    void ReviveTimerUI::SetTimerText(float remainingTime)
    {
        if (Engine::Text* label = timerText.Get())
            label->SetText(FormatSeconds(remainingTime));
    }

    void ReviveTimerUI::ShakeTimerText()
    {
        if (Engine::Text* label = timerText.Get())
        {
            Engine::Tweens::Kill(&label->GetGameObject(), true);
            Engine::Tweens::ShakeScale(label->GetTransform(), 0.5f, glm::vec3(0.5f), 10, true)->SetTarget(&label->GetGameObject());
        }
    }

    void ReviveTimerUI::FillTimerBar(float endValue, float duration)
    {
        Engine::Image* bar = timerBar.Get();
        if (bar == nullptr)
            return;
        Engine::Tweens::Kill(bar);
        if (duration > 0.0f)
        {
            Engine::Ref<Engine::Image> target(bar);
            Engine::Tweens::Value(bar->GetFillAmount(), endValue, duration,
                                  [target](float value)
                                  {
                                      if (Engine::Image* live = target.Get())
                                          live->SetFillAmount(value);
                                  })
                ->SetEase(Engine::Ease::Linear)
                .SetTarget(bar);
        }
        else
            bar->SetFillAmount(endValue);
    }

    Engine::Routine ReviveTimerUI::TimerRoutine()
    {
        float remaining = reviveSeconds;
        SetTimerText(remaining);
        FillTimerBar(1.0f, 0.0f);
        co_await Engine::WaitSeconds{0.5f};
        while (remaining > 0.0f)
        {
            remaining -= 1.0f;
            FillTimerBar(reviveSeconds > 0.0f ? remaining / reviveSeconds : 0.0f, 1.0f);
            co_await Engine::WaitSeconds{1.0f};
            SetTimerText(remaining);
            ShakeTimerText();
        }
        // Running out changes nothing more: the screen waits for a button.
        timerRoutine = {};
    }
}
