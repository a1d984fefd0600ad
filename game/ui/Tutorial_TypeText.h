#pragma once

#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/ui/TutorialItem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Morvane::UI
{
    // Types its label's text out again, one character after another.
    class Tutorial_TypeText : public TutorialItem
    {
    public:
        enum class TimeType : int32_t
        {
            TimeForEachChar = 0,
            FullTime = 1,
        };

        void Play() override;
        void Stop() override;

        // The text split into whole characters (a Chinese character is several bytes).
        static std::vector<std::string> Characters(const std::string& text);
        float CharacterDelay(size_t characters) const;

        static void Reflect(Engine::TypeBuilder<Tutorial_TypeText>& type);

    private:
        Engine::Ref<Engine::Text> text;
        float time = 0.05f;
        TimeType timeType = TimeType::TimeForEachChar;
        std::string fullText;
        bool fullTextKnown = false;
        Engine::RoutineHandle typing;
    };
}
