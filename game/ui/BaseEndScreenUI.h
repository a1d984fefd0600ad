#pragma once

#include "game/ui/AnimatedPanelsScreenUI.h"

class ICoinsFlight;

namespace Morvane::UI
{
    // Base of the win and lose screens: an animated panel screen over a canvas group.
    class BaseEndScreenUI : public AnimatedPanelsScreenUI
    {
    public:
        // The level's coin flight, for screens that credit a score; the menu hands it over
        // before showing the screen (the flight lives in the level scene).
        virtual void SetCoinsFlight(ICoinsFlight* flight, Engine::Component* owner);

        template <class T>
        static void ReflectEndScreen(Engine::TypeBuilder<T>& type)
        {
            ReflectAnimatedPanels(type);
        }
        static void Reflect(Engine::TypeBuilder<BaseEndScreenUI>& type) { ReflectEndScreen(type); }
    };
}
