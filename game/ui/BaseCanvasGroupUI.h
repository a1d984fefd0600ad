#pragma once

#include "engine/ui/CanvasGroup.h"
#include "game/ui/BaseUIBehaviour.h"

namespace Morvane::UI
{
    // A panel that fades its canvas group in on Show and out on Hide; it is hidden (and OnHide
    // raised) only once the fade out has finished.
    class BaseCanvasGroupUI : public BaseUIBehaviour
    {
    public:
        void Awake() override;
        void Init() override;
        void Show() override;
        void Hide() override;

        Engine::CanvasGroup* Group() const { return canvasGroup.Get(); }

        template <class T>
        static void ReflectCanvasGroupPanel(Engine::TypeBuilder<T>& type)
        {
            ReflectPanel(type);
            type.Field("canvasGroup", &BaseCanvasGroupUI::canvasGroup).Field("fadeTime", &BaseCanvasGroupUI::fadeTime);
        }
        static void Reflect(Engine::TypeBuilder<BaseCanvasGroupUI>& type) { ReflectCanvasGroupPanel(type); }

    protected:
        void Fade(float from, float to, std::function<void()> done);

        Engine::Ref<Engine::CanvasGroup> canvasGroup;
        float fadeTime = 0.5f;
    };
}
