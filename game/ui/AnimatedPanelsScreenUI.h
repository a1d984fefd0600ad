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

        static void Reflect(Engine::TypeBuilder<AnimatedPanelsScreenUI>& type);

    private:
        Engine::Routine AppearCoroutine();
        void ZeroElements();

        std::vector<UIElementAppearData> panels;
    };
}
