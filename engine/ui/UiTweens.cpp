/*
 * Builds fade tweens from a getter and a setter that hold the UI piece through a Ref instead of
 * the raw pointer. Both test that Ref on every call, so once it is empty the getter returns a
 * default and the setter writes nothing.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine
{
    std::shared_ptr<Tweener> UiTweens::Fade(Graphic* graphic, float alpha, float duration)
    {
        Ref<Graphic> target(graphic);
        auto tween = Tweens::Fade([target] { return target ? target->Color() : Engine::Color(); },
                                  [target](Engine::Color c)
                                  {
                                      if (Graphic* live = target.Get())
                                          live->SetColor(c);
                                  },
                                  alpha, duration);
        tween->SetTarget(graphic);
        return tween;
    }

    std::shared_ptr<Tweener> UiTweens::Fade(CanvasGroup* group, float alpha, float duration)
    {
        Ref<CanvasGroup> target(group);
        // A group's alpha is a plain float, so the general tween is enough; a graphic's alpha sits
        // inside its colour, which has to be read and written back whole.
        auto tween = Tweens::To([target] { return target ? target->Alpha : 0.0f; },
                                [target](float value)
                                {
                                    if (CanvasGroup* live = target.Get())
                                        live->Alpha = value;
                                },
                                alpha, duration);
        tween->SetTarget(group);
        return tween;
    }
}
