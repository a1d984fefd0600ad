#pragma once

namespace Engine
{
    class ComponentRegistry;
}

// Registers the player's component types that scene files may name.
class PlayerComponents
{
public:
    static void Register(Engine::ComponentRegistry& registry);
};
