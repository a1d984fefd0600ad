#pragma once

namespace Engine
{
    class ComponentRegistry;
}

// Registers the zombies' components with the scene-file registry.
class ZombiesComponents
{
public:
    static void Register(Engine::ComponentRegistry& registry);
};
