#include "game/motion/ScreenRatioRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace Veltrix::CameraAspectSnapper
{
    void ScreenRatioRect::Awake()
    {
        if (auto* input = GetWorld().GetService<Engine::Input>())
            Apply(input->ScreenWidth(), input->ScreenHeight());
    }

    void ScreenRatioRect::Update()
    {
        auto* input = GetWorld().GetService<Engine::Input>();
        if (input != nullptr && (input->ScreenWidth() != appliedWidth || input->ScreenHeight() != appliedHeight))
            Apply(input->ScreenWidth(), input->ScreenHeight());
    }

    void ScreenRatioRect::Apply(int width, int height)
    {
        Engine::GameObject* object = target ? target.Get() : &GetGameObject();
        auto* rect = object->GetComponent<Engine::RectTransform>();
        if (rect == nullptr)
            return;
        if (!captured)
        {
            auto* text = object->GetComponent<Engine::Text>();
            authored = {authoredFor, rect->AnchorMin, rect->AnchorMax,
                        rect->Pivot, rect->SizeDelta, text != nullptr ? text->FontSize : 0.0f};
            captured = true;
        }
        appliedWidth = width;
        appliedHeight = height;
        const float ratio = static_cast<float>(height) / static_cast<float>(std::max(width, 1));
        int best = 0;
        float bestDifference = std::abs(authored.Ratio() - ratio);
        for (int i = 0; i < static_cast<int>(states.size()); ++i)
        {
            const float difference = std::abs(states[static_cast<size_t>(i)].Ratio() - ratio);
            if (difference < bestDifference)
            {
                best = i + 1;
                bestDifference = difference;
            }
        }
        chosen = best;
        const ScreenRatioRectState& state = best == 0 ? authored : states[static_cast<size_t>(best - 1)];
        rect->AnchorMin = state.AnchorMin;
        rect->AnchorMax = state.AnchorMax;
        rect->Pivot = state.Pivot;
        rect->SizeDelta = state.SizeDelta;
        // A state without a text size of its own gives the scene's back, whatever shape came before.
        if (auto* text = object->GetComponent<Engine::Text>(); text != nullptr && authored.FontSize > 0.0f)
            text->FontSize = state.FontSize > 0.0f ? state.FontSize : authored.FontSize;
    }
}
