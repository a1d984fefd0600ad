#pragma once

namespace Engine
{
    class ComponentRegistry;
}

// Registers the workers: both assistants and their hire managers.
class WorkersComponents
{
public:
    static void Register(Engine::ComponentRegistry& registry);
};
