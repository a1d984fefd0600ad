#pragma once

namespace Engine
{
    class ComponentRegistry;
}

// Registers the machines, the collector and their panels that scene files may name.
class ProductionComponents
{
public:
    static void Register(Engine::ComponentRegistry& registry);
};
