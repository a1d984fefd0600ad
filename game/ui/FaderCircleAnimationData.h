/*
 * Per-ring settings, with separate scale and fade timings for each direction; the eases are shared
 * by both directions.
 */
#pragma once

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"

namespace Morvane::SceneFaders
{
    // One ring of the circle cover.
    struct FaderCircleAnimationData
    {
        Engine::Ref<Engine::Image> image;
        float showScaleSize = 1.0f;
        float hideScaleSize = 0.0f;
        float showScaleDuration = 0.5f;
        float hideScaleDuration = 0.5f;
        float showFadeDuration = 0.5f;
        float hideFadeDuration = 0.5f;
        // When true, the show fade rises and falls back within showFadeDuration instead of staying
        // at full alpha.
        bool showFadeOut = false;
        Engine::Ease scaleEase = Engine::Ease::OutCubic;
        Engine::Ease fadeEase = Engine::Ease::Linear;
    };
}
