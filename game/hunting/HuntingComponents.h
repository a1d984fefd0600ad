#pragma once

namespace Engine
{
    class ComponentRegistry;
}

// Registers the hunting types that scene files may name.
class HuntingComponents
{
public:
    static void Register(Engine::ComponentRegistry& registry);
};
