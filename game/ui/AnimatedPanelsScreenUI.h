#pragma once

#include "game/ui/BaseCanvasGroupUI.h"
#include "game/ui/UIElementAppearData.h"

#include <vector>

namespace Morvane::UI
{
    // A canvas-group screen whose child elements pop in one after another when it is shown.
    class AnimatedPanelsScreenUI : public BaseCanvasGroupUI
    {
    public:
        void Show() override;
        void Hide() override;
        void HideInstant() override;
        void KillElementsTweens();

        std::vector<UIElementAppearData>& Panels() { return panels; }

        template <class T>
        static void ReflectAnimatedPanels(Engine::TypeBuilder<T>& type)
        {
            ReflectCanvasGroupPanel(type);
            type.Field("panels", &AnimatedPanelsScreenUI::panels);
        }
        static void Reflect(Engine::TypeBuilder<AnimatedPanelsScreenUI>& type) { ReflectAnimatedPanels(type); }

    private:
        Engine::Routine AppearCoroutine();
        void ZeroElements();

        std::vector<UIElementAppearData> panels;
    };
}
