#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <glm/glm.hpp>

namespace Engine
{
    class World;

    // The directional sun. Light travels along the transform's forward; the first enabled one lights the world.
    class Light : public Component
    {
    public:
        // Designer fields: "color", "intensity", "shadows".
        Color LightColor{1.0f, 0.96f, 0.88f};
        float Intensity = 1.0f;
        bool Shadows = true;

        static void Reflect(TypeBuilder<Light>& type)
        {
            type.Field("color", &Light::LightColor).Field("intensity", &Light::Intensity).Field("shadows", &Light::Shadows);
        }

        // Unit vector pointing at the sun (against the light's travel).
        glm::vec3 TowardsLight() const;
        static Light* Sun(World& world);

        void OnEnable() override;
        void OnDisable() override;
    };
}
