#pragma once

#include <cstddef>
#include <string>

namespace Engine
{
    // The features one program of a shader is compiled with, as #defines in front of its source
    // (SHADOWS, FOG_MODE, MAIN_TEX, COLOR_GRADE). Software rasterisers such as llvmpipe run both
    // sides of a branch on a uniform, so what a draw does not use is compiled out, not skipped.
    struct ShaderVariant
    {
        bool Shadows = false;  // receives the sun's shadow map
        int Fog = 0;           // FogMode: 0 off, 1 linear, 2 exp, 3 exp2
        bool MainTex = false;  // the material has a texture (else _MainTex is white, not sampled)
        bool Grade = false;    // post pass: colour grading and vignette

        static constexpr size_t Count = 32;
        size_t Key() const { return (Shadows ? 1u : 0u) | (static_cast<size_t>(Fog & 3) << 1) | (MainTex ? 8u : 0u) | (Grade ? 16u : 0u); }
        std::string Defines() const;
    };
}
