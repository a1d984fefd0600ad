#pragma once

namespace Engine
{
    class ComponentRegistry;
}

// Registers the services-glue component types that scene files may name.
class ServiceComponents
{
public:
    static void Register(Engine::ComponentRegistry& registry);
};
