#pragma once

namespace Engine
{
    class ComponentRegistry;
}

// Registers the components of the earnings made while away.
class AwayComponents
{
public:
    static void Register(Engine::ComponentRegistry& registry);
};
