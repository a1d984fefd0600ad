/*
 * Joins the engine component type with the scene fader interface, so a cover can sit on a game
 * object and still be driven through show and hide calls.
 */
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/ui/ISceneFaderAnimation.h"

#include <memory>

namespace Engine
{
    class Image;
    class CanvasGroup;
    class Text;
}

namespace Morvane::SceneFaders
{
    // Base of every cover animation, with the small tween helpers they share.
    class BaseSceneFaderAnimation : public Engine::Component, public ISceneFaderAnimation
    {
    protected:
        static std::shared_ptr<Engine::Tweener> FadeImage(Engine::Image* image, float alpha, float duration);
        static std::shared_ptr<Engine::Tweener> FadeGroup(Engine::CanvasGroup* group, float alpha, float duration);
        static std::shared_ptr<Engine::Tweener> FadeText(Engine::Text* text, float alpha, float duration);
        // A null image is ignored, so callers can pass the result of Get() unchecked.
        static void SetAlpha(Engine::Image* image, float alpha);
    };
}
