#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace Morvane::UI
{
    // A fill bar with a caption ("{0} %", or "{0}/{1}" for a count).
    class ProgressBar : public Engine::Component
    {
    public:
        void ResetProgress() { SetProgress(0.0f); }
        void SetProgress(float progress);
        void SetProgress(int current, int count);

        static void Reflect(Engine::TypeBuilder<ProgressBar>& type)
        {
            type.Field("bar", &ProgressBar::bar)
                .Field("text", &ProgressBar::text)
                .Field("format", &ProgressBar::format)
                .Field("fillDuration", &ProgressBar::fillDuration);
        }

    private:
        void FillTo(float amount);

        Engine::Ref<Engine::Image> bar;
        Engine::Ref<Engine::Text> text;
        std::string format = "{0} %";
        float fillDuration = 0.25f;
    };
}
