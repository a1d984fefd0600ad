#pragma once

#include "engine/tween/Tweener.h"

#include <memory>

namespace Engine
{
    class CanvasGroup;
    class Graphic;

    // Tweens of UI pieces, tied to them so they end quietly when the piece goes.
    class UiTweens
    {
    public:
        // The graphic's alpha only (images and texts).
        static std::shared_ptr<Tweener> Fade(Graphic* graphic, float alpha, float duration);
        static std::shared_ptr<Tweener> Fade(CanvasGroup* group, float alpha, float duration);
    };
}
