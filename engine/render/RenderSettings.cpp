/*
 * Fetches or creates a world's settings service and evaluates its fog and sky on the CPU.
 * FogVisibility and SkyColor read just the fields and their arguments, so a changed setting shows
 * in the next call.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
    RenderSettings& RenderSettings::Of(World& world)
    {
        if (auto* settings = world.GetService<RenderSettings>())
            return *settings;
        auto settings = std::make_shared<RenderSettings>();
        world.AddService(settings);
        return *settings;
    }

    float RenderSettings::FogVisibility(float distance) const
    {
        switch (Fog)
        {
        case FogMode::Linear:
            // With start 20 and end 80, distance 50 gives (80 - 50) / 60 = 0.5. The 0.0001 floor
            // avoids dividing by zero when both ends are equal.
            return std::clamp((FogEnd - distance) / std::max(FogEnd - FogStart, 0.0001f), 0.0f, 1.0f);
        case FogMode::Exponential:
            return std::exp(-FogDensity * distance);
        case FogMode::ExponentialSquared:
        {
            float d = FogDensity * distance;
            return std::exp(-d * d);
        }
        case FogMode::Off:
            break;
        }
        return 1.0f;
    }

    Color RenderSettings::SkyColor(const glm::vec3& direction, const glm::vec3& sunDirection) const
    {
        glm::vec3 d = glm::normalize(direction);
        float y = d.y;
        Color c = y >= 0.0f ? Color::Lerp(SkyHorizon, SkyTop, std::pow(y, SkyExponent))
                            : Color::Lerp(SkyHorizon, SkyBottom, std::pow(-y, SkyExponent));
        if (Skybox == SkyboxMode::Procedural)
        {
            float cosAngle = glm::dot(d, glm::normalize(sunDirection));
            float outer = std::cos(SunSize * 1.5f), inner = std::cos(SunSize);
            // Cosine falls as the angle grows, so outer is the smaller value: t is 1 within
            // SunSize, 0 beyond 1.5 times it.
            float t = std::clamp((cosAngle - outer) / std::max(inner - outer, 1e-5f), 0.0f, 1.0f);
            t = t * t * (3.0f - 2.0f * t);
            c = Color::Lerp(c, SunDiscColor, t);
        }
        c.a = 1.0f;
        return c;
    }
}
