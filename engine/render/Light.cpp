/*
 * Lights are listed in their world's render registry between OnEnable and OnDisable. Sun returns
 * the first active light in that list, so list order decides between several, and null means no
 * sun.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderRegistry.h"

namespace Engine
{
    glm::vec3 Light::TowardsLight() const { return -glm::normalize(GetTransform().Forward()); }

    Light* Light::Sun(World& world)
    {
        for (Light* light : RenderRegistry::Of(world).Lights)
            if (light->IsActiveAndEnabled())
                return light;
        return nullptr;
    }

    void Light::OnEnable() { RenderRegistry::Add(RenderRegistry::Of(GetWorld()).Lights, this); }
    void Light::OnDisable() { RenderRegistry::Remove(RenderRegistry::Of(GetWorld()).Lights, this); }
}
