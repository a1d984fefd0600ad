#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace Morvane::UI
{
    // The revive countdown: a bar that empties second by second and the seconds left.
    class ReviveTimerUI : public Engine::Component
    {
    public:
        void StartTimer();
        void StopTimer();
        bool IsRunning() const;
        void SetTimerText(float remainingTime);
        void ShakeTimerText();
        void FillTimerBar(float endValue, float duration);

        static std::string FormatSeconds(float value);

        static void Reflect(Engine::TypeBuilder<ReviveTimerUI>& type)
        {
            type.Field("timerBar", &ReviveTimerUI::timerBar)
                .Field("timerText", &ReviveTimerUI::timerText)
                .Field("reviveSeconds", &ReviveTimerUI::reviveSeconds);
        }

    protected:
        Engine::Routine TimerRoutine();

        Engine::Ref<Engine::Image> timerBar;
        Engine::Ref<Engine::Text> timerText;
        float reviveSeconds = 10.0f;
        Engine::RoutineHandle timerRoutine;
    };
}
