#pragma once

namespace Engine
{
    // Classic 2D Perlin noise with values about 0..1 (0.5 at integer lattice points).
    class PerlinNoise
    {
    public:
        static float Sample(float x, float y);
    };
}
