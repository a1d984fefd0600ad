#pragma once

#include "engine/core/Color.h"

#include <glm/glm.hpp>

namespace Engine
{
    class World;

    enum class FogMode : int32_t
    {
        Off = 0,
        Linear = 1,
        Exponential = 2,
        ExponentialSquared = 3,
    };

    // How finely round shapes are drawn: low swaps meshes that have a coarser stand-in for it.
    enum class MeshDetail : int32_t
    {
        Full = 0,
        Low = 1,
    };

    enum class SkyboxMode : int32_t
    {
        Gradient = 0,    // top / horizon / bottom blend
        Procedural = 1,  // the gradient plus a sun disc and a horizon glow
        None = 2,        // cameras clear to their background colour
    };

    // Lighting environment of a world, shared by every camera.
    class RenderSettings
    {
    public:
        // The world's settings, created with defaults the first time they are asked for.
        static RenderSettings& Of(World& world);

        Color AmbientSky{0.55f, 0.6f, 0.7f};
        Color AmbientGround{0.35f, 0.33f, 0.3f};

        bool Shadows = true;
        Color ShadowColor{0.55f, 0.6f, 0.8f};  // multiplies ambient light in shadow
        float ShadowDistance = 40.0f;          // shadows are cast within this far from the camera
        int ShadowResolution = 1024;

        FogMode Fog = FogMode::Off;
        Color FogColor{0.75f, 0.85f, 0.95f};
        float FogStart = 20.0f;
        float FogEnd = 80.0f;
        float FogDensity = 0.02f;

        MeshDetail Detail = MeshDetail::Full;

        SkyboxMode Skybox = SkyboxMode::Gradient;
        Color SkyTop{0.25f, 0.55f, 0.95f};
        Color SkyHorizon{0.75f, 0.88f, 1.0f};
        Color SkyBottom{0.55f, 0.6f, 0.65f};
        float SkyExponent = 0.6f;
        float SunSize = 0.04f;  // radians
        Color SunDiscColor{1.0f, 0.95f, 0.8f};

        // Visibility through fog at a distance (1 clear, 0 all fog), as the shaders compute it.
        float FogVisibility(float distance) const;
        // Sky colour along a view direction, as the sky shader computes it. sunDirection points at the sun.
        Color SkyColor(const glm::vec3& direction, const glm::vec3& sunDirection) const;
    };
}
