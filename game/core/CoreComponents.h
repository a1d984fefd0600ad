#pragma once

namespace Engine
{
    class ComponentRegistry;
}

// Registers the game-core component types that scene files may name.
class CoreComponents
{
public:
    static void Register(Engine::ComponentRegistry& registry);
};
