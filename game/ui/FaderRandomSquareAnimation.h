#pragma once

#include "game/ui/FaderSquareGrid.h"

namespace Morvane::SceneFaders
{
    // The square grid, faded in a random order.
    class FaderRandomSquareAnimation : public FaderSquareGrid
    {
    public:
        static void Reflect(Engine::TypeBuilder<FaderRandomSquareAnimation>& type) { ReflectGrid(type); }

    protected:
        std::vector<size_t> Order() override;
    };
}
