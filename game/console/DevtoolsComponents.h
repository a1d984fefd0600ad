#pragma once

namespace Engine
{
    class ComponentRegistry;
}

// Registers the developer tools' component types with the scene loader.
class DevtoolsComponents
{
public:
    static void Register(Engine::ComponentRegistry& registry);
};
