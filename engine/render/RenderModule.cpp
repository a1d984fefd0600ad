/*
 * Registers the render component types with a component registry, each under a string equal to its
 * class name. Scene files refer to components by these strings, so renaming one breaks the scenes
 * that use it.
 */
#include "engine/render/RenderModule.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine
{
    void RenderModule::Register(ComponentRegistry& registry)
    {
        registry.Register<MeshRenderer>("MeshRenderer");
        registry.Register<Camera>("Camera");
        registry.Register<Light>("Light");
        registry.Register<LineRenderer>("LineRenderer");
        registry.Register<SpriteRenderer>("SpriteRenderer");
        registry.Register<ParticleSystem>("ParticleSystem");
    }
}
