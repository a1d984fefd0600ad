#include "game/ui/ProgressBar.h"

#include "engine/tween/Tweens.h"
#include "game/motion/NumericFormat.h"

namespace
{
    std::string Fill(std::string text, const std::string& token, const std::string& value)
    {
        if (size_t at = text.find(token); at != std::string::npos)
            text.replace(at, token.size(), value);
        return text;
    }
}

namespace Morvane::UI
{
    void ProgressBar::FillTo(float amount)
    {
        Engine::Image* image = bar.Get();
        if (image == nullptr)
            return;
        Engine::Tweens::Kill(image);
        Engine::Ref<Engine::Image> target(image);
        Engine::Tweens::Value(image->GetFillAmount(), amount, fillDuration,
                              [target](float value)
                              {
                                  if (Engine::Image* live = target.Get())
                                      live->SetFillAmount(value);
                              })
            ->SetTarget(image);
    }

    void ProgressBar::SetProgress(float progress)
    {
        FillTo(progress);
        if (Engine::Text* label = text.Get())
            label->SetText(Fill(format, "{0}", Veltrix::NumericFormat::Format(progress * 100.0f, "0.##")));
    }

    void ProgressBar::SetProgress(int current, int count)
    {
        FillTo(count != 0 ? static_cast<float>(current) / static_cast<float>(count) : 0.0f);
        if (Engine::Text* label = text.Get())
            label->SetText(Fill(Fill(format, "{0}", std::to_string(current)), "{1}", std::to_string(count)));
    }
}
