/*
 * Sets each slot's sprite by index: with three slots, SetCount(2) fills 0 and 1 and empties 2.
 */
#include "game/ui/StarsUI.h"

namespace Morvane::UI
{
    void StarsUI::SetCount(int count)
    {
        for (size_t i = 0; i < stars.size(); ++i)
            if (Engine::Image* image = stars[i].Get())
                image->Sprite = static_cast<int>(i) < count ? starIcon : starBackgroundIcon;
    }
}
