#pragma once

#include "game/ui/FaderSquareGrid.h"

namespace Morvane::SceneFaders
{
    // The square grid, faded as a diagonal wave from the top-left corner.
    class FaderWaveSquareAnimation : public FaderSquareGrid
    {
    public:
        static void Reflect(Engine::TypeBuilder<FaderWaveSquareAnimation>& type) { ReflectGrid(type); }

    protected:
        std::vector<size_t> Order() override;
    };
}
